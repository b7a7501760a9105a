/*
 * Downloads an IBPT table from a test FTP server into a temporary program folder and checks which
 * files are left there. A successful download puts the new table in place, turns the current one
 * into the backup copy and disconnects the client. A partial file is resumed only when there is no
 * current table beside it; otherwise the download starts again from zero. When the server does not
 * have the table, the existing files and the connection stay as they were. The fixture publishes
 * one generated table and connects the client before each test, and the commands recorded by the
 * server show whether a resume took place.
 */
#include "BancoTeste.h"
#include "ServidorFTPTeste.h"
#include "core/base/PastaPrograma.h"
#include "core/net/ClienteFTP.h"
#include "core/tax/DownloadIBPT.h"
#include "devices/base/Erro.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

const QString kTabela = QLatin1StringView(NomeTabelaIBPT);
const QString kTemporaria = QLatin1StringView(NomeTabelaIBPTTemporaria);
const QString kAnterior = QLatin1StringView(NomeTabelaIBPTAnterior);

using TArquivos = QMap<QString, QByteArray>; // name in the program folder -> contents

class DownloadIBPTTest : public ::testing::Test
{
protected:
    DownloadIBPTTest()
    {
        // Both %1 marks take the same number, so no two rows are alike and a resume from the wrong
        // offset would change the contents.
        for (int i = 0; nova.size() < 200 * 1024; ++i)
            nova += QStringLiteral("%1;0;Produto nº %1;7,85;9,10;18,00;0,00;01/01/2026;31/03/2026;"
                                   "ibpt;26.1.A\r\n")
                        .arg(1000000 + i)
                        .toUtf8();
        // Only the SP table is published, which is what makes the request for RJ fail later.
        servidor.CriaArquivo(CaminhoRemotoTabelaIBPT(QStringLiteral("SP")), nova);
        ftp.Configurar(servidor.Config());
        ftp.Conectar();
    }

    void Escreve(const TArquivos &arquivos)
    {
        for (auto it = arquivos.begin(); it != arquivos.end(); ++it) {
            QFile f(ArquivoNaPasta(it.key()));
            // This ASSERT leaves only Escreve, not the test that called it.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
    }

    // The three files present, "name=contents": the downloaded table as <nova>,
    // any other long contents by size.
    std::string Arquivos() const
    {
        // The names are visited in a fixed order and absent files are skipped, so one string
        // comparison also proves that no other of the three files is there.
        QStringList presentes;
        for (const QString &nome : {kTabela, kTemporaria, kAnterior}) {
            QFile f(ArquivoNaPasta(nome));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray conteudo = f.readAll();
            QString texto = QString::fromUtf8(conteudo);
            if (conteudo == nova)
                texto = QStringLiteral("<nova>");
            else if (conteudo.size() > 64)
                texto = QStringLiteral("<%1 bytes>").arg(conteudo.size());
            presentes << nome + u'=' + texto;
        }
        return presentes.join(QStringLiteral(" | ")).toStdString();
    }

    // Members are destroyed in reverse order: the client goes before its server, and the folder
    // outlives both.
    TPastaTeste pasta;
    TServidorFTPTeste servidor;
    TClienteFTP ftp;
    QByteArray nova;
};

} // namespace

TEST_F(DownloadIBPTTest, NovaTabelaSubstituiAAtualQueViraACopiaAnterior)
{
    struct Caso
    {
        const char *nome;
        TArquivos antes;
        const char *depois;
        const char *rest; // the REST expected; empty: none
    };
    // A true beginning of the published table, so that adding the rest from byte 1000 gives
    // exactly <nova>.
    const QByteArray parcial = nova.left(1000);
    const Caso casos[] = {
        {"primeira tabela", {}, "TabelaIBPT.csv=<nova>", ""},
        {"tabela atual e cópia antiga",
         {{kTabela, "atual"}, {kAnterior, "antiga"}},
         "TabelaIBPT.csv=<nova> | TabelaIBPT_bkp.csv=atual",
         ""},
        {"temporária velha ao lado da tabela atual é descartada",
         {{kTabela, "atual"}, {kTemporaria, "lixo de outra versão"}},
         "TabelaIBPT.csv=<nova> | TabelaIBPT_bkp.csv=atual",
         ""},
        {"temporária sem tabela atual é retomada",
         {{kTemporaria, parcial}},
         "TabelaIBPT.csv=<nova>",
         "REST 1000"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const QString &nome : {kTabela, kTemporaria, kAnterior})
            QFile::remove(ArquivoNaPasta(nome));
        Escreve(caso.antes);
        // A successful download leaves the client disconnected, so each case has to connect again.
        ftp.Conectar();
        // Taken after connecting, so that mid(antes) keeps only the commands of this download and
        // not those of earlier cases.
        const int antes = servidor.Comandos().size();

        BaixaTabelaIBPT(ftp, QStringLiteral("SP"));

        EXPECT_EQ(Arquivos(), caso.depois);
        // REST carries the offset to resume from. An empty result means that the whole file was
        // requested, as in the case where an old temporary file sits beside a current table.
        const QStringList rest = servidor.Comandos().mid(antes).filter(QStringLiteral("REST"));
        EXPECT_EQ(rest.join(u',').toStdString(), caso.rest);
        EXPECT_FALSE(ftp.Conectado());
    }
}

TEST_F(DownloadIBPTTest, TabelaAusenteNoServidorDeixaOsArquivosComoEstavam)
{
    Escreve({{kTabela, "atual"}, {kAnterior, "antiga"}});
    try {
        BaixaTabelaIBPT(ftp, QStringLiteral("RJ"));
        ADD_FAILURE() << "deveria falhar";
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("TabelaIBPTaxRJ.csv")))
            << e.Mensagem().toStdString();
    }
    EXPECT_EQ(Arquivos(), "TabelaIBPT.csv=atual | TabelaIBPT_bkp.csv=antiga");
    // Only success closes the connection; after a failure the caller still holds an open one.
    EXPECT_TRUE(ftp.Conectado());
}
