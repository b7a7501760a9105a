/*
 * Opens, filters and closes the data module's sets for fiscal codes. The search functions reach
 * their set through CadeiaFiscal and replace its statement with a LIKE search when text was typed;
 * the situation lists are opened once by AbreListasSituacao and fetched through CadeiaSituacao.
 * The sets belong to dm() and are handed out by reference, so callers share them.
 */
#include "core/tax/CodigosFiscais.h"

#include "core/data/CadeiaDados.h"
#include "core/data/Tdm.h"

namespace {

// "%text%" for LIKE ... ESCAPE '\': what was typed is matched as it stands.
QString PadraoContem(QString texto)
{
    // The backslash goes first; otherwise it would double the ones added for the wildcards. Typing
    // 5_1% gives %5\_1\%%.
    texto.replace(u'\\', QStringLiteral("\\\\"));
    texto.replace(u'%', QStringLiteral("\\%"));
    texto.replace(u'_', QStringLiteral("\\_"));
    return u'%' + texto + u'%';
}

// For CFOP and NCM the name serves as the table name in SQL too, so it must match both the set and
// the table.
const char *NomeCadeia(TTabelaFiscal tabela)
{
    switch (tabela) {
    case TTabelaFiscal::CFOP:
        return "CFOP";
    case TTabelaFiscal::NCM:
        return "NCM";
    case TTabelaFiscal::CEST:
        break;
    }
    return "CEST";
}

} // namespace

TCadeiaDados &CadeiaFiscal(TTabelaFiscal tabela)
{
    return dm().Cadeia(QString::fromLatin1(NomeCadeia(tabela)));
}

void PesquisaCodigoFiscal(TTabelaFiscal tabela, const QString &texto)
{
    TCadeiaDados &cadeia = CadeiaFiscal(tabela);
    if (texto.isEmpty()) {
        cadeia.Abrir();
        return;
    }
    // Raised to capitals to match UPPER(DESCRICAO) in the statements; the code patterns keep the
    // text as typed.
    const QString descricao = PadraoContem(texto.toUpper());
    if (tabela == TTabelaFiscal::CEST) {
        cadeia.Abrir(
            {{"cest", PadraoContem(texto)}, {"ncm", PadraoContem(texto)}, {"descricao", descricao}},
            QStringLiteral("SELECT * FROM CEST WHERE CEST LIKE :cest ESCAPE '\\' "
                           "OR NCM LIKE :ncm ESCAPE '\\' "
                           "OR UPPER(DESCRICAO) LIKE :descricao ESCAPE '\\' ORDER BY CEST"));
        return;
    }
    // The table name is the program's own, never typed text.
    const QString tabelaSql = QString::fromLatin1(NomeCadeia(tabela));
    // Only the code pattern is shortened: 12345678 looks for codes containing 1234567, but for
    // descriptions containing all eight characters.
    cadeia.Abrir({{"codigo", PadraoContem(texto.left(7))}, {"descricao", descricao}},
                 QStringLiteral("SELECT * FROM %1 WHERE CODIGO LIKE :codigo ESCAPE '\\' "
                                "OR UPPER(DESCRICAO) LIKE :descricao ESCAPE '\\' ORDER BY CODIGO")
                     .arg(tabelaSql));
}

void EncerraPesquisaCodigoFiscal(TTabelaFiscal tabela)
{
    CadeiaFiscal(tabela).Fechar();
}

TCadeiaDados &CadeiaSituacao(TListaSituacao lista)
{
    switch (lista) {
    case TListaSituacao::Origem:
        return dm().Cadeia(QStringLiteral("Origem"));
    case TListaSituacao::CSOSN:
        return dm().Cadeia(QStringLiteral("CSOSN"));
    case TListaSituacao::PIS:
        return dm().Cadeia(QStringLiteral("PIS"));
    case TListaSituacao::COFINS:
        break;
    }
    return dm().Cadeia(QStringLiteral("COFINS"));
}

void AbreListasSituacao()
{
    // Sets already open are skipped, so repeated calls are harmless.
    for (TListaSituacao l : {TListaSituacao::Origem, TListaSituacao::CSOSN, TListaSituacao::PIS,
                             TListaSituacao::COFINS})
        if (!CadeiaSituacao(l).Aberta())
            CadeiaSituacao(l).Abrir();
}

// Compares as text, so 1 does not find 01. With duplicates the first row wins.
int LinhaDoCodigo(TCadeiaDados &cadeia, const QString &codigo)
{
    for (int i = 0; i < cadeia.Linhas(); ++i)
        if (cadeia.Valor(i, QStringLiteral("CODIGO")).toString() == codigo)
            return i;
    return -1;
}
