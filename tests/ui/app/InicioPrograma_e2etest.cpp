// The whole start of the program, in this process: single instance, modules,
// splash checks, login typed into the real window, main window. A program
// folder without TabelaIBPT.csv must reach the main menu with the till action
// disabled.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "ui/app/Programa.h"
#include "ui/app/TfrmLogin.h"
#include "ui/app/TfrmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct TResultadoInicio
{
    int codigo = -1;
    bool chegouAoPrincipal = false;
    bool pdvHabilitado = true;
    bool estoqueHabilitado = false;
};

// Runs the program's entry with `pasta` as its folder, logs in as ADMIN and
// closes the main window once it is shown.
TResultadoInicio Executa(const TPastaTeste &pasta)
{
    qputenv("XDG_RUNTIME_DIR", pasta.Caminho(QStringLiteral("run")).toLocal8Bit());
    QDir().mkpath(pasta.Caminho(QStringLiteral("run")));
    QFile::setPermissions(pasta.Caminho(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    TResultadoInicio resultado;
    bool logou = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&]() {
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            if (!janela->isVisible())
                continue;
            if (auto *login = qobject_cast<TfrmLogin *>(janela); login && !logou) {
                logou = true;
                login->edtUsuario->setText(QStringLiteral("ADMIN"));
                login->cbbPrivilegio->setCurrentText(QStringLiteral("ADMINISTRAÇÃO"));
                login->edtSenha->setText(QStringLiteral("admin123"));
                login->btnLogar->click();
                return;
            }
            if (auto *principal = qobject_cast<TfrmPrincipal *>(janela)) {
                resultado.chegouAoPrincipal = true;
                resultado.pdvHabilitado = principal->actPDV->isEnabled();
                resultado.estoqueHabilitado = principal->actConsultarEstoque->isEnabled();
                principal->close();
                return;
            }
        }
    });
    vigia.start(100);
    resultado.codigo = ExecutarPDV(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    vigia.stop();
    qunsetenv("XDG_RUNTIME_DIR");
    return resultado;
}

} // namespace

TEST(InicioPrograma, SemTabelaIBPTChegaAoMenuComOPdvDesabilitado)
{
    for (const bool comTabela : {false, true}) {
        TPastaTeste pasta;
        const QString banco = pasta.Caminho(QStringLiteral("PDV.FDB"));
        CopiaBancoTeste(banco, true);
        pasta.EscreveIni(IniEmbarcado(banco));
        if (comTabela) {
            QFile tabela(pasta.Caminho(QStringLiteral("TabelaIBPT.csv")));
            ASSERT_TRUE(tabela.open(QIODevice::WriteOnly));
            tabela.write("codigo;ex;tipo;descricao\r\n");
        }
        {
            // The cash register is open today, so the main window asks nothing.
            TdmConexao conexao;
            ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(50, 'S/N', 'ABERTURA', 'ADMIN', "
                                      "'', 1, 'DINHEIRO')"));
        }

        const TResultadoInicio resultado = Executa(pasta);
        EXPECT_EQ(resultado.codigo, 0) << "com tabela: " << comTabela;
        ASSERT_TRUE(resultado.chegouAoPrincipal) << "com tabela: " << comTabela;
        EXPECT_EQ(resultado.pdvHabilitado, comTabela);
        EXPECT_TRUE(resultado.estoqueHabilitado);
        const QString log = LeArquivo(pasta.Caminho(QStringLiteral("log.txt")));
        EXPECT_EQ(log.contains(QStringLiteral("Tabela de Alíquotas não encontrada")), !comTabela) << log.toStdString();
    }
}
