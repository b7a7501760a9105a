#pragma once
// The fiscal code tables (CFOP, NCM, CEST and the four lists of situation codes)
// and the searches over them that the tax-correction window offers.
#include <QString>

class TCadeiaDados;

enum class TTabelaFiscal {
    CFOP,
    NCM,
    CEST
};

// The data module's set of the table ("CFOP", "NCM" or "CEST").
TCadeiaDados &CadeiaFiscal(TTabelaFiscal tabela);

// Opens the table's set on every row when `texto` is empty; otherwise on the
// rows that contain it, ordered by the code:
//   CFOP, NCM: the code contains the first seven characters typed, or the
//              description contains the whole text;
//   CEST:      the CEST, the NCM or the description contains the whole text.
// The description is compared without regard to letter case (the fields are
// typed in capitals, the tables are not); the text is a parameter, and '%' and
// '_' in it are taken literally. Raises EErroBanco.
void PesquisaCodigoFiscal(TTabelaFiscal tabela, const QString &texto);

// After a search window, whatever its result: the set goes back to unfiltered
// and closed, so the next search starts from every row.
void EncerraPesquisaCodigoFiscal(TTabelaFiscal tabela);

// The four lists of situation codes, each with CODIGO, DESCRICAO and ROTULO
// ("code - description"). Opened once; they stay open.
enum class TListaSituacao {
    Origem,
    CSOSN,
    PIS,
    COFINS
};
TCadeiaDados &CadeiaSituacao(TListaSituacao lista);
void AbreListasSituacao();
// The row whose CODIGO is exactly `codigo`; -1 when none.
int LinhaDoCodigo(TCadeiaDados &cadeia, const QString &codigo);
