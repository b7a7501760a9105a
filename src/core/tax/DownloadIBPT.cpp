/*
 * Fetches a state's tax table over FTP and swaps it in by renaming files. BaixaTabelaIBPT
 * downloads to a temporary name first, so the current table is untouched until the transfer has
 * succeeded. The helpers turn file errors into EErro, which stops the sequence at that step.
 */
#include "core/tax/DownloadIBPT.h"

#include "core/base/PastaPrograma.h"
#include "core/net/ClienteFTP.h"
#include "devices/base/Erro.h"

#include <QFile>

namespace {

QString NaPasta(const char *nome)
{
    return ArquivoNaPasta(QLatin1StringView(nome));
}

// A file that does not exist counts as deleted.
void Apaga(const QString &arquivo)
{
    QFile f(arquivo);
    if (f.exists() && !f.remove())
        throw EErro(QStringLiteral("Não foi possível apagar %1: %2").arg(arquivo, f.errorString()));
}

// QFile::rename does not overwrite, so the target name must be free beforehand.
void Renomeia(const QString &de, const QString &para)
{
    QFile f(de);
    if (!f.rename(para))
        throw EErro(QStringLiteral("Não foi possível renomear %1 para %2: %3")
                        .arg(de, para, f.errorString()));
}

} // namespace

QString CaminhoRemotoTabelaIBPT(const QString &uf)
{
    return QStringLiteral("/public_html/atualizacao/ibpt/TabelaIBPTax") + uf
           + QStringLiteral(".csv");
}

void BaixaTabelaIBPT(TClienteFTP &ftp, const QString &uf)
{
    const auto letra = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    // The state becomes part of the remote path, so only two unaccented letters pass; their case
    // is kept.
    if (uf.size() != 2 || !letra(uf[0]) || !letra(uf[1]))
        throw EErro(QStringLiteral("UF inválida para a tabela IBPT: \"%1\"").arg(uf));
    const QString tabela = NaPasta(NomeTabelaIBPT);
    const QString temporaria = NaPasta(NomeTabelaIBPTTemporaria);
    const QString anterior = NaPasta(NomeTabelaIBPTAnterior);

    // A partial download is resumed only while there is no table to fall back on.
    if (QFile::exists(tabela))
        Apaga(temporaria);
    ftp.Baixar(CaminhoRemotoTabelaIBPT(uf), temporaria);
    // The old backup goes only after the download, which also frees its name for the current
    // table.
    Apaga(anterior);
    if (QFile::exists(tabela))
        Renomeia(tabela, anterior);
    Renomeia(temporaria, tabela);
    ftp.Desconectar();
}
