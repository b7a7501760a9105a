#pragma once
// IBPT table files made on the spot: `registros` records with NCMs 10000000,
// 10000001, ... , rates that differ per line, the usual header and CRLF line
// ends, in UTF-8. `extra` lines go in after the generated ones, as they are.
#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray TabelaIBPTTeste(int registros, const QByteArray &chave = "TESTE1",
                                  const QByteArray &extra = {})
{
    QByteArray t = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                   "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";
    t.reserve(registros * 110);
    for (int i = 0; i < registros; ++i) {
        t += QByteArray::number(10000000 + i) + ";;0;\"Produto de teste nº " + QByteArray::number(i)
             + "; açúcar e café\";" + QByteArray::number(1 + (i % 300) / 100.0, 'f', 2) + ";"
             + QByteArray::number(10 + (i % 7), 'f', 2) + ";18.00;"
             + QByteArray::number(i % 3, 'f', 2) + ";01/01/2026;30/06/2026;" + chave
             + ";26.1.A;IBPT/teste\r\n";
    }
    return t + extra;
}

inline void GravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw std::runtime_error("não foi possível gravar " + caminho.toStdString());
}
