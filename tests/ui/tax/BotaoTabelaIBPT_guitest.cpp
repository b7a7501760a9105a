// The settings window's "Atualizar Tabela IBPT" button on real windows: the
// caption, the file dialog when the update server cannot be reached, and a
// broken file reported by the general error handling with the table kept.
#include "BancoTeste.h"
#include "DialogosPDV.h"
#include "TabelaIBPTTeste.h"

#include "core/data/Consulta.h"
#include "ui/tax/BotaoTabelaIBPT.h"

#include <QFileDialog>
#include <QPushButton>

using namespace dialogos;

namespace {

using BotaoTabelaIBPTTest = TTestePDV;

// Counts the IBPT rows stored under one CHAVE, which lets a test tell the rows of its own
// generated file from those already in the table.
int Linhas(const char *chave)
{
    return ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM IBPT WHERE CHAVE = :c"),
                         {{"c", QString::fromLatin1(chave)}})
        .toInt();
}

} // namespace

TEST_F(BotaoTabelaIBPTTest, ArquivoDoComputadorPeloDialogo)
{
    QDialog janela;
    QPushButton botao(QStringLiteral("Atualizar Tabela IBPT"), &janela);
    janela.show();
    AtualizaBotoesTributacao(&botao);
    EXPECT_EQ(botao.text(), QStringLiteral("Atualizar tabela do IBPT\nVigente até: 31/12/2027"));

    // No update server is configured: the question, then the dialog.
    const QString arquivo = pasta->Caminho(QStringLiteral("TabelaIBPTaxSP26.1.A.csv"));
    GravaArquivo(arquivo, TabelaIBPTTeste(1001, "DIALOG"));
    // The replies must be queued before the call, because the whole exchange runs inside it. Two
    // are given, matching the two CONFIRMAÇÃO titles checked below.
    mensagens->Respostas = {true, true};
    bool dialogoAberto = false;
    // Registered ahead of the call that opens the dialog. The flag, captured by reference, proves
    // that this handler really ran.
    acoes::QuandoAbrir<QFileDialog>([&](QFileDialog *d) {
        dialogoAberto = true;
        EXPECT_TRUE(d->nameFilters().join(u';').contains(QStringLiteral("*.csv")));
        d->selectFile(arquivo);
        // QFileDialog declares accept() as protected, so the call goes through QDialog, where it
        // is public. Being virtual, it still runs QFileDialog's own version.
        static_cast<QDialog *>(d)->accept();
    });
    AtualizarTabelaIBPT(&janela, &botao);
    EXPECT_TRUE(dialogoAberto);
    EXPECT_EQ(Linhas("DIALOG"), 1001);
    EXPECT_EQ(mensagens->Titulos(),
              (QStringList{QStringLiteral("CONFIRMAÇÃO"), QStringLiteral("ERRO AO CONEXÃO FTP"),
                           QStringLiteral("CONFIRMAÇÃO"), QStringLiteral("AVISO")}));
    // The date moves back from 31/12/2027 to 30/06/2026, so the caption follows the table just
    // imported, not the latest date seen.
    EXPECT_EQ(botao.text(), QStringLiteral("Atualizar tabela do IBPT\nVigente até: 30/06/2026"));
}

TEST_F(BotaoTabelaIBPTTest, ArquivoQuebradoVaiParaOTratamentoGeral)
{
    QDialog janela;
    QPushButton botao(QStringLiteral("Atualizar Tabela IBPT"), &janela);
    janela.show();
    const int antes = Linhas("DEMO01");
    const QString arquivo = pasta->Caminho(QStringLiteral("quebrada.csv"));
    GravaArquivo(arquivo, TabelaIBPTTeste(1500, "QUEBRA", "99999999;;0;\"sem fim;1;2;3;4\r\n"));
    mensagens->Respostas = {true, true};
    acoes::QuandoAbrir<QFileDialog>([&](QFileDialog *d) {
        d->selectFile(arquivo);
        static_cast<QDialog *>(d)->accept();
    });
    AtualizarTabelaIBPT(&janela, &botao);
    // The import is all or nothing: the old rows keep their count, and none of the 1500 good rows
    // read before the fault may stay.
    EXPECT_EQ(Linhas("DEMO01"), antes);
    EXPECT_EQ(Linhas("QUEBRA"), 0);
    // Stops the test here on an empty list, since last() needs at least one element.
    ASSERT_FALSE(mensagens->Mensagens.isEmpty());
    const TMensagemGravada &ultima = mensagens->Mensagens.last();
    EXPECT_EQ(ultima.Tipo, tmErro);
    EXPECT_TRUE(
        ultima.Texto.contains(QStringLiteral("Arquivo de tabela IBPT não pode ser aberto!")))
        << ultima.Texto.toStdString();
    EXPECT_TRUE(ultima.Texto.contains(QStringLiteral("quebrada.csv: linha 1502: aspas abertas")));
    EXPECT_FALSE(mensagens->EsperaAberta);
    // The caption is still brought up to date.
    EXPECT_EQ(botao.text(), QStringLiteral("Atualizar tabela do IBPT\nVigente até: 31/12/2027"));
}
