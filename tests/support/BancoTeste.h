#pragma once
// Fixtures for tests that need a program folder and a real database.
//
// TPastaTeste: a fresh temporary program folder (PDV_PASTA points at it).
// CopiaBancoTeste: a fresh embedded database file, copied from a template made
// once per test run from the real schema (and the demo shop, on request).
// TTesteBanco: both, plus String_Conexao.ini for embedded mode, the connection
// module and the message recorder.
#include "GravadorMensagens.h"
#include "core/data/TdmConexao.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TPastaTeste
{
public:
    TPastaTeste();
    ~TPastaTeste();
    QString Caminho(const QString &nome = {}) const;
    // Writes String_Conexao.ini with these lines.
    void EscreveIni(const QString &conteudo) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_anterior;
    bool m_tinhaAnterior = false;
};

// Copies a fresh database with the schema (and the demo shop when `demo`) to `destino`.
void CopiaBancoTeste(const QString &destino, bool demo = false);

// INI text for embedded mode on `banco`.
QString IniEmbarcado(const QString &banco);

class TTesteBanco : public ::testing::Test
{
protected:
    // Set before SetUp (in the derived constructor) to start from the demo shop.
    bool m_demo = false;
    std::unique_ptr<TPastaTeste> pasta;
    std::unique_ptr<TGravadorMensagens> mensagens;
    std::unique_ptr<TdmConexao> conexao;
    QString arquivoBanco;

    void SetUp() override;
    void TearDown() override;
};
