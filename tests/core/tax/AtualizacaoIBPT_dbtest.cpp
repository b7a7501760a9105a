// "Atualizar Tabela IBPT" from end to end on a real database and a local FTPS
// server: the download into place and the import, the server down with the
// user's own file, and every "Não" that must leave things as they were.
#include "BancoTeste.h"
#include "ServidorFTPTeste.h"
#include "TabelaIBPTTeste.h"
#include "core/base/PastaPrograma.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/net/ServidorAtualizacao.h"
#include "core/security/Segredo.h"
#include "core/tax/AtualizacaoIBPT.h"
#include "devices/base/Erro.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Runs Executa and judges each outcome by the IBPT rows, the table files, the messages and the
// caption. After the first question, Executa tries the server and then either downloads and
// imports, offers a file from the computer, or lets the failure out as an exception. SetUp fixes
// the starting state that NadaMudou compares with, so it has to be complete before Executa runs.
// Each generated table has its own key and row count, which tells where the imported rows came
// from.
QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AtualizacaoIBPTTest : public TTesteBanco
{
protected:
    AtualizacaoIBPTTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        servidor = std::make_unique<TServidorFTPTeste>();
        dm().Grava(Chaves::Atualizacao::FTP_HOST, servidor->Host());
        dm().Grava(Chaves::Atualizacao::FTP_PORTA, servidor->Porta());
        dm().Grava(Chaves::Atualizacao::FTP_USUARIO, servidor->Usuario());
        // Unlike the other settings, the password is written through GravaSegredo, so it is stored
        // protected.
        GravaSegredo(Chaves::Atualizacao::FTP_SENHA, servidor->Senha());
        // The client needs the test server's own CA to accept its certificate.
        dm().Grava(Chaves::Atualizacao::FTP_CERTIFICADO_CA, servidor->ArquivoCA());
        // The state selects the remote file: MG leads to TabelaIBPTaxMG.csv, the name created on
        // the server just below.
        dm().Grava(Chaves::Empresa::UF, QStringLiteral("MG"));
        servidor->CriaArquivo(QStringLiteral("/public_html/atualizacao/ibpt/TabelaIBPTaxMG.csv"),
                              kNova);
        // A table already in place, so the tests can tell whether it was kept, replaced or backed
        // up.
        GravaArquivo(ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv")), kAtual);
        // Counted before any update; it serves both NadaMudou and the total of deleted rows in the
        // final message.
        linhasDemo = ContaLinhas();

        atualizacao.DefineLegenda = [this](const QString &l) { legendas << l; };
        // Stands in for the file dialog and counts its openings. An empty arquivoEscolhido means
        // that the user chose nothing.
        atualizacao.EscolheArquivo = [this] {
            ++dialogos;
            return arquivoEscolhido;
        };
        // Drops whatever the preparation reported, so index 0 is the first message of Executa.
        mensagens->Mensagens.clear();
    }
    void TearDown() override
    {
        // The fixture does not own this client, so its connection is closed here while the server
        // still exists.
        ClienteFTPAtualizacao().Desconectar();
        servidor.reset();
        modulo.reset();
        TTesteBanco::TearDown();
    }

    static int ContaLinhas()
    {
        return ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM IBPT")).toInt();
    }

    // Nothing moved: the rows, the table files, and no file dialog.
    void NadaMudou() const
    {
        EXPECT_EQ(ContaLinhas(), linhasDemo);
        // An equal count could hide replaced rows. The demo rows all carry the key DEMO01, so any
        // other key reveals an import.
        EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM IBPT WHERE CHAVE <> 'DEMO01'"))
                      .toInt(),
                  0);
        EXPECT_EQ(Le(ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv"))), kAtual);
        EXPECT_FALSE(QFile::exists(ArquivoNaPasta(QStringLiteral("TabelaIBPT_bkp.csv"))));
        EXPECT_FALSE(QFile::exists(ArquivoNaPasta(QStringLiteral("TabelaIBPT_temp.csv"))));
    }

    // The server stops answering: its port is taken by nobody.
    void DerrubaServidor()
    {
        QTcpServer livre;
        // With no port given, the system picks a free one. Once the listener closes, nobody
        // answers there, and only the setting is moved to it; the test server keeps running.
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        const int porta = livre.serverPort();
        livre.close();
        dm().Grava(Chaves::Atualizacao::FTP_PORTA, porta);
    }

    QStringList Titulos() const { return mensagens->Titulos(); }

    // 1200 rows here, 1100 in the current table and 1050 in the user's own file, so a count alone
    // identifies the source.
    const QByteArray kNova = TabelaIBPTTeste(1200, "NOVA01");
    const QByteArray kAtual = TabelaIBPTTeste(1100, "ATUAL1");
    const QString kLegendaDemo =
        QStringLiteral("Atualizar tabela do IBPT\nVigente até: 31/12/2027");
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TServidorFTPTeste> servidor;
    TAtualizacaoTabelaIBPT atualizacao;
    QStringList legendas;
    int dialogos = 0;
    QString arquivoEscolhido;
    int linhasDemo = 0;
};

} // namespace

TEST_F(AtualizacaoIBPTTest, BaixaDoServidorEImporta)
{
    atualizacao.Executa();

    // The state's table in place, the one it replaced kept.
    EXPECT_EQ(Le(ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv"))), kNova);
    // The former table becomes the backup, and the temporary download must be gone afterwards.
    EXPECT_EQ(Le(ArquivoNaPasta(QStringLiteral("TabelaIBPT_bkp.csv"))), kAtual);
    EXPECT_FALSE(QFile::exists(ArquivoNaPasta(QStringLiteral("TabelaIBPT_temp.csv"))));
    EXPECT_TRUE(servidor->Comandos().contains(
        QStringLiteral("RETR /public_html/atualizacao/ibpt/TabelaIBPTaxMG.csv")))
        << servidor->Comandos().join(u'\n').toStdString();

    // 1200 rows in total and 1200 with the new key: together they show that the import replaced
    // the old rows instead of adding to them.
    EXPECT_EQ(ContaLinhas(), 1200);
    EXPECT_EQ(
        ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM IBPT WHERE CHAVE = 'NOVA01'")).toInt(),
        1200);
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("CONFIRMAÇÃO"), QStringLiteral("AVISO")}));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("ESSA ATUALIZAÇÃO PODE DEMORAR ALGUNS MINUTOS, DESEJA CONTINUAR ?"));
    EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmConfirmation);
    EXPECT_TRUE(mensagens->Mensagens[1].Texto.contains(
        QStringLiteral("TOTAL DE REGISTROS EXCLUÍDOS: %1").arg(linhasDemo)));
    // Only the first three waiting texts are compared; later ones are left open.
    EXPECT_EQ(mensagens->Esperas.mid(0, 3),
              (QStringList{QStringLiteral("Verificando conexão FTP ..."),
                           QStringLiteral("Baixando tabela IBPT ..."),
                           QStringLiteral("Iniciando atualização Tabela IBPT ...")}));
    EXPECT_FALSE(mensagens->EsperaAberta);
    EXPECT_EQ(dialogos, 0);
    // The caption is set once, with the validity date after the import instead of the demo
    // table's.
    EXPECT_EQ(legendas,
              QStringList{QStringLiteral("Atualizar tabela do IBPT\nVigente até: 30/06/2026")});
}

TEST_F(AtualizacaoIBPTTest, NaoNaPrimeiraPerguntaSoAtualizaALegenda)
{
    mensagens->Respostas = {false};
    atualizacao.Executa();
    NadaMudou();
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("CONFIRMAÇÃO")});
    // No login reached the server, so the refusal ends the run before the connection is used.
    EXPECT_FALSE(servidor->Comandos().contains(QStringLiteral("USER loja")));
    EXPECT_EQ(legendas, QStringList{kLegendaDemo});
}

TEST_F(AtualizacaoIBPTTest, ServidorForaDoArPerguntaPeloArquivoDoComputador)
{
    DerrubaServidor();
    const QString proprio = pasta->Caminho(QStringLiteral("minha-tabela.csv"));
    GravaArquivo(proprio, TabelaIBPTTeste(1050, "PROPRI"));

    struct TCaso
    {
        const char *nome;
        bool sim;     // the answer to "NÃO FOI POSSÍVEL SE CONECTAR ..."
        bool escolhe; // a file is chosen in the dialog
        int dialogos;
    };
    for (const TCaso c :
         {TCaso{"Não", false, false, 0}, TCaso{"Sim sem arquivo", true, false, 1}}) {
        SCOPED_TRACE(c.nome);
        mensagens->Mensagens.clear();
        legendas.clear();
        dialogos = 0;
        arquivoEscolhido.clear();
        // Answers are used in order: yes to the update, then the row's answer to the offer of a
        // local file. The error notice between them takes none, hence three messages for two
        // answers.
        mensagens->Respostas = {true, c.sim};
        atualizacao.Executa();
        NadaMudou();
        EXPECT_EQ(dialogos, c.dialogos);
        // ASSERT because the checks below index messages 1 and 2.
        ASSERT_EQ(Titulos(),
                  (QStringList{QStringLiteral("CONFIRMAÇÃO"), QStringLiteral("ERRO AO CONEXÃO FTP"),
                               QStringLiteral("CONFIRMAÇÃO")}));
        EXPECT_TRUE(mensagens->Mensagens[1].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
        EXPECT_EQ(mensagens->Mensagens[2].Tipo, tmErro);
        EXPECT_TRUE(mensagens->Mensagens[2].Pergunta);
        EXPECT_EQ(
            mensagens->Mensagens[2].Texto,
            QStringLiteral("NÃO FOI POSSÍVEL SE CONECTAR AO NOSSO SERVIDOR !\r\n"
                           "DESEJA ATUALIZAR A TABELA IBPT BUSCANDO DADOS DO SEU COMPUTADOR ?"));
        EXPECT_EQ(legendas, QStringList{kLegendaDemo});
    }

    // A file chosen: that file is imported; the program folder's table stays.
    mensagens->Respostas = {true, true};
    arquivoEscolhido = proprio;
    atualizacao.Executa();
    // All 1050 rows of the chosen file are in, and the equal total below shows that no demo row
    // remained.
    EXPECT_EQ(
        ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM IBPT WHERE CHAVE = 'PROPRI'")).toInt(),
        1050);
    EXPECT_EQ(ContaLinhas(), 1050);
    EXPECT_EQ(Le(ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv"))), kAtual);
    // The program folder's table was not replaced, so there is nothing to back up.
    EXPECT_FALSE(QFile::exists(ArquivoNaPasta(QStringLiteral("TabelaIBPT_bkp.csv"))));
}

TEST_F(AtualizacaoIBPTTest, FalhaNoDownloadSobeParaOTratamentoGeral)
{
    // The server answers this time and only the file is absent, so the failure comes after the
    // connection and leaves Executa as an exception.
    dm().Grava(Chaves::Empresa::UF, QStringLiteral("AC")); // no table of that state on the server
    EXPECT_THROW(atualizacao.Executa(), EErro);
    NadaMudou();
    // Even when the exception gets out, the waiting message is closed and the caption refreshed.
    EXPECT_FALSE(mensagens->EsperaAberta);
    EXPECT_EQ(legendas, QStringList{kLegendaDemo});
}
