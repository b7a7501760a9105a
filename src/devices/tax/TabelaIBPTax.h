#pragma once
// The approximate-tax table file that the IBPT publishes for each state
// ("De Olho no Imposto", Law 12.741/2012): a CSV file with a header line, ';'
// between fields, descriptions in double quotes when they hold a ';' or a quote,
// rates in percent with a decimal point, validity dates dd/mm/yyyy.
//
// The published files come in Windows-1252 or in UTF-8 (with or without a BOM):
// a file that is valid UTF-8 is read as UTF-8, any other as Windows-1252.
//
// The reader is strict: a line whose field count differs from the header's, a
// rate or date that is not one, an unclosed quote or a missing column refuses
// the whole file, with the line that failed. A table taken half-way would print
// wrong tax amounts on every document, which is worse than keeping the last one.
#include <QDate>
#include <QString>
#include <QVector>

struct TRegistroIBPT
{
    QString Codigo;
    QString Ex;
    int Tipo = 0; // 0 NCM, 1 NBS, 2 service item of LC 116
    QString Descricao;
    double NacionalFederal = 0;
    double ImportadosFederal = 0;
    double Estadual = 0;
    double Municipal = 0;
};

class TTabelaIBPTax
{
public:
    // Reads `arquivo`. True on success; false leaves the previous contents and
    // says why in Erro().
    bool AbrirTabela(const QString &arquivo);
    // The same for bytes already in memory (`nome` only names them in errors).
    bool AbrirConteudo(const QByteArray &conteudo, const QString &nome = {});

    const QString &Erro() const { return m_erro; }
    const QString &Arquivo() const { return m_arquivo; }

    // Of the file: taken from its first record (the IBPT repeats them on every line).
    const QString &Versao() const { return m_versao; }
    const QString &Chave() const { return m_chave; }
    const QString &Fonte() const { return m_fonte; }
    QDate VigenciaInicio() const { return m_inicio; }
    QDate VigenciaFim() const { return m_fim; }

    const QVector<TRegistroIBPT> &Registros() const { return m_registros; }
    int Quantidade() const { return int(m_registros.size()); }

private:
    QString m_erro;
    QString m_arquivo;
    QString m_versao;
    QString m_chave;
    QString m_fonte;
    QDate m_inicio;
    QDate m_fim;
    QVector<TRegistroIBPT> m_registros;
};
