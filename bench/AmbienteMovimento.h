#pragma once
// A program folder on a copy of a generated database (the year's of
// BancoMovimento, or another generator's), with its connection module and
// messages to the error output, for the benchmarks that read a busy shop.
#include "GeradorCatalogo.h"
#include "GeradorMovimento.h"
#include "MensagensNaSaida.h"

#include "core/data/TdmConexao.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct TAmbienteMovimento
{
    QTemporaryDir pasta;
    TMensagensNaSaida mensagens;
    std::unique_ptr<TdmConexao> conexao;

    explicit TAmbienteMovimento(const TParametrosMovimento &parametros)
        : TAmbienteMovimento(BancoMovimento(parametros))
    {}
    // On a copy of `arquivoGerado`.
    explicit TAmbienteMovimento(const QString &arquivoGerado)
    {
        DefinirApresentadorMensagens(&mensagens);
        const QString banco = pasta.filePath(QStringLiteral("PDV.FDB"));
        QFile::copy(arquivoGerado, banco);
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        PreparaPastaBench(pasta.path(), banco);
        conexao = std::make_unique<TdmConexao>();
    }
    ~TAmbienteMovimento() { DefinirApresentadorMensagens(nullptr); }
    TAmbienteMovimento(const TAmbienteMovimento &) = delete;
    TAmbienteMovimento &operator=(const TAmbienteMovimento &) = delete;
};
