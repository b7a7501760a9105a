/*
 * Replaces the whole IBPT table with the contents of a tax table file. Importa opens the file,
 * StageTabelaIBPT turns its records into rows cut to the column widths, and Grava deletes the old
 * rows and inserts the new ones under one transaction. Progress appears in the wait message, and
 * ProcessaEventos, when set, is called along the way. LegendaBotaoIBPT reads the end of validity
 * back for the button.
 */
#include "core/tax/ImportacaoIBPT.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "devices/tax/TabelaIBPTax.h"

#include <QSqlError>
#include <QSqlQuery>

QVector<TLinhaIBPT> StageTabelaIBPT(const TTabelaIBPTax &tabela)
{
    // The cuts to 10 and 1000 characters match the VARCHAR sizes declared in BlocoInsercao; a
    // longer text would not fit its parameter. Version, key and dates belong to the file as a
    // whole, so they are computed once and repeated in each row.
    const QString versao = tabela.Versao().left(10);
    const QString chave = tabela.Chave().left(10);
    const QString inicio = DataTexto(tabela.VigenciaInicio());
    const QString fim = DataTexto(tabela.VigenciaFim());
    QVector<TLinhaIBPT> linhas;
    linhas.reserve(tabela.Quantidade());
    for (const TRegistroIBPT &r : tabela.Registros()) {
        TLinhaIBPT l;
        l.NCM = r.Codigo.left(10);
        l.DESCRICAO = r.Descricao.left(1000);
        l.VERSAO = versao;
        l.CHAVE = chave;
        l.DATA_INICIO = inicio;
        l.DATA_FIM = fim;
        l.ALIQUOTA_FEDERAL = r.NacionalFederal;
        l.ALIQUOTA_IMPORTADO = r.ImportadosFederal;
        l.ALIQUOTA_ESTADUAL = r.Estadual;
        l.ALIQUOTA_MUNICIPAL = r.Municipal;
        linhas << l;
    }
    return linhas;
}

void TImportacaoIBPT::Progresso(int numero, int total)
{
    // Reports only at multiples of the interval and at the last row, so that drawing the message
    // does not slow down the import.
    if (numero % IntervaloProgresso != 0 && numero != total)
        return;
    ShowWaitMessage(QStringLiteral("Atualizando Tabela IBPT %1 de %2 ...").arg(numero).arg(total));
    if (ProcessaEventos)
        ProcessaEventos();
}

namespace {

// The rows go in ten at a time: one prepared block of ten inserts, bound and
// run once per ten rows, costs a third less than ten runs of a single insert.
// Slots past the end of the last block are bound NULL and skipped.
constexpr int kLinhasPorBloco = 10;
// Must equal the number of question marks per row in BlocoInsercao and of values bound per row in
// Grava.
constexpr int kColunas = 11;

// Builds a statement with 10 x 11 = 110 positional parameters. The row index is appended to each
// name, so row 3 uses NCM3 and DESCRICAO3. Inside the block a null NCM marks an unused slot, which
// is why NCM is the field tested before each insert.
QString BlocoInsercao()
{
    QString parametros;
    QString insercoes;
    for (int i = 0; i < kLinhasPorBloco; ++i) {
        const QString n = QString::number(i);
        if (i > 0)
            parametros += QStringLiteral(", ");
        parametros +=
            QStringLiteral(
                "DESCRICAO%1 VARCHAR(1000) = ?, NCM%1 VARCHAR(10) = ?, VERSAO%1 VARCHAR(10) = ?, "
                "CHAVE%1 VARCHAR(10) = ?, DATA_INICIO%1 VARCHAR(10) = ?, DATA_FIM%1 VARCHAR(10) = "
                "?, "
                "ALIQUOTA_MUNICIPAL%1 DOUBLE PRECISION = ?, ALIQUOTA_ESTADUAL%1 DOUBLE PRECISION = "
                "?, "
                "ALIQUOTA_FEDERAL%1 DOUBLE PRECISION = ?, ALIQUOTA_IMPORTADO%1 DOUBLE PRECISION = "
                "?, "
                "DATA_ATUALIZACAO%1 TIMESTAMP = ?")
                .arg(n);
        insercoes += QStringLiteral(
                         "IF (NCM%1 IS NOT NULL) THEN "
                         "INSERT INTO IBPT (DESCRICAO, NCM, VERSAO, CHAVE, DATA_INICIO, DATA_FIM, "
                         "aliqmunicipal, "
                         "aliqestadual, aliqfednacional, aliqfedimportado, DATA_ATUALIZACAO)VALUES"
                         "(:DESCRICAO%1, :NCM%1, :VERSAO%1, :CHAVE%1, :DATA_INICIO%1, :DATA_FIM%1, "
                         ":ALIQUOTA_MUNICIPAL%1, :ALIQUOTA_ESTADUAL%1, :ALIQUOTA_FEDERAL%1, "
                         ":ALIQUOTA_IMPORTADO%1, "
                         ":DATA_ATUALIZACAO%1); ")
                         .arg(n);
    }
    return QStringLiteral("EXECUTE BLOCK (") + parametros + QStringLiteral(") AS BEGIN ")
           + insercoes + QStringLiteral("END");
}

} // namespace

// Writes the staged rows and counts the table before and after. An exception on the way leaves
// before Confirma, so the deletion and the inserts are not confirmed separately.
TResultadoImportacaoIBPT TImportacaoIBPT::Grava(const QVector<TLinhaIBPT> &linhas, int registros)
{
    TResultadoImportacaoIBPT r;
    // Checked before anything is deleted: a mismatch in the number of rows, or a file with no more
    // than MinimoRegistros records, leaves the current table as it is.
    if (linhas.size() != registros || registros <= MinimoRegistros)
        return r;
    QSqlDatabase banco = dmConexao().Conexao();
    TTransacao transacao(banco);
    const QString contagem = QStringLiteral("SELECT COALESCE(COUNT(*), 0) as total FROM ibpt");
    r.Excluidos = ConsultaValor(banco, contagem).toInt();
    ExecutaSQL(banco, QStringLiteral("DELETE FROM ibpt"));

    QSqlQuery insercao(banco);
    if (!insercao.prepare(BlocoInsercao()))
        throw EErroBanco(TextoErroSql(insercao.lastError()));
    // Taken once, so all rows of an import carry the same update time.
    const QDateTime agora = Agora();
    const QVariant nulo;
    // With 23 rows the blocks start at 0, 10 and 20. The last one binds rows 21 to 23 in slots 0
    // to 2 and fills slots 3 to 9 with nulls.
    for (int inicio = 0; inicio < linhas.size(); inicio += kLinhasPorBloco) {
        for (int i = 0; i < kLinhasPorBloco; ++i) {
            // The row number counts from 1, while base is the slot's first parameter: slot 3
            // begins at 33.
            const int numero = inicio + i + 1;
            const int base = i * kColunas;
            // Unused slots must be bound again, because the query keeps the values of the previous
            // block and would insert those rows twice.
            if (numero > linhas.size()) {
                for (int c = 0; c < kColunas; ++c)
                    insercao.bindValue(base + c, nulo);
                continue;
            }
            Progresso(numero, registros);
            const TLinhaIBPT &l = linhas[numero - 1];
            // Binding is by position, so this order must follow the parameter list in
            // BlocoInsercao: the municipal and state rates come before the federal and imported
            // ones, unlike in StageTabelaIBPT.
            insercao.bindValue(base + 0, l.DESCRICAO);
            insercao.bindValue(base + 1, l.NCM);
            insercao.bindValue(base + 2, l.VERSAO);
            insercao.bindValue(base + 3, l.CHAVE);
            insercao.bindValue(base + 4, l.DATA_INICIO);
            insercao.bindValue(base + 5, l.DATA_FIM);
            insercao.bindValue(base + 6, l.ALIQUOTA_MUNICIPAL);
            insercao.bindValue(base + 7, l.ALIQUOTA_ESTADUAL);
            insercao.bindValue(base + 8, l.ALIQUOTA_FEDERAL);
            insercao.bindValue(base + 9, l.ALIQUOTA_IMPORTADO);
            insercao.bindValue(base + 10, agora);
        }
        if (!insercao.exec())
            throw EErroBanco(TextoErroSql(insercao.lastError()));
    }
    // Counted in the table itself rather than taken from the list, and before the confirmation, so
    // a failure here also prevents it.
    r.Inseridos = ConsultaValor(banco, contagem).toInt();
    transacao.Confirma();
    r.Substituida = true;
    return r;
}

// A file that cannot be opened raises EErro to the caller. Errors after that point are shown here,
// and a default result is returned instead of rethrowing.
TResultadoImportacaoIBPT TImportacaoIBPT::Importa(const QString &arquivo)
{
    ShowWaitMessage(QStringLiteral("Iniciando atualização Tabela IBPT ..."));
    // This object belongs to the data module, so the opened file stays loaded there for its other
    // users.
    TTabelaIBPTax &tabela = *dm().TabelaIBPTax;
    if (!tabela.AbrirTabela(arquivo)) {
        CloseWaitMessage();
        throw EErro(QStringLiteral("Arquivo de tabela IBPT não pode ser aberto!")
                    + QStringLiteral("\r\n") + tabela.Erro());
    }
    TResultadoImportacaoIBPT r;
    try {
        const QVector<TLinhaIBPT> linhas = StageTabelaIBPT(tabela);
        if (ProcessaEventos)
            ProcessaEventos();
        r = Grava(linhas, tabela.Quantidade());
        // The wait message closes before the result dialog opens. Substituida is set only after
        // the confirmation, so success is not announced for a table that Grava turned down.
        CloseWaitMessage();
        if (r.Substituida)
            MensagemStatusModal(
                tmSucesso, QStringLiteral("AVISO"),
                QStringLiteral("ATUALIZAÇÃO FINALIZADA COM SUCESSO !") + QStringLiteral("\r\n")
                    + QStringLiteral("TOTAL DE REGISTROS INSERIDOS: %1").arg(r.Inseridos)
                    + QStringLiteral("\r\n")
                    + QStringLiteral("TOTAL DE REGISTROS EXCLUÍDOS: %1").arg(r.Excluidos));
    } catch (const std::exception &e) {
        CloseWaitMessage();
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO ATUALIZAR TABELA IBPT"),
                            TextoMotivo(TextoErro(e)));
        return {};
    }
    return r;
}

QString LegendaBotaoIBPT()
{
    try {
        // One row is enough, since an import writes the same end date to all of them. An empty
        // table gives an empty text, which the caller takes as leaving the caption alone.
        const QString fim =
            ConsultaValor(QStringLiteral("SELECT FIRST 1 data_fim FROM IBPT")).toString();
        if (fim.isEmpty())
            return {};
        return QStringLiteral("Atualizar tabela do IBPT") + u'\n' + QStringLiteral("Vigente até: ")
               + fim;
    } catch (const std::exception &) {
        // Only a caption: it stays as it was.
        return {};
    }
}
