// Shows one tax-data window on the program folder's database (PDV_PASTA), for
// the screenshot script (tools/capturas-tela.sh):
//   vitrine_tributacao cfop|ncm|cest|correcao [texto da pesquisa]
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "ui/tax/TfrmCorrigiTributacao.h"
#include "ui/tax/TfrmProcuraCodigoFiscal.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

// The first argument picks either one of three code searches, all driven through their common base
// class, or the correction window. The exit code is the dialog's outcome: 0 when accepted, 1 when
// dismissed, so 1 does not mean a failure to open.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PDV"));
    TdmConexao conexao;
    Tdm modulo;
    const QString qual = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("correcao");
    const QString texto = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::unique_ptr<TfrmProcuraCodigoFiscal> busca;
    // An unknown word leaves the pointer null and so opens the correction window, just as
    // "correcao" does.
    if (qual == QLatin1StringView("cfop"))
        busca = std::make_unique<TfrmProcuraCFOP>();
    else if (qual == QLatin1StringView("ncm"))
        busca = std::make_unique<TfrmProcurarNCM>();
    else if (qual == QLatin1StringView("cest"))
        busca = std::make_unique<TfrmProcuraCEST>();
    if (busca) {
        // Filled in before exec(), which blocks until the dialog closes, so the text is already
        // there when the window appears.
        busca->edtPesquisa->setText(texto);
        return busca->exec() == QDialog::Accepted ? 0 : 1;
    }
    // A demo product without NCM and origin.
    TfrmCorrigiTributacao correcao({QStringLiteral("BOLO DE FUBÁ CASEIRO"), QString(),
                                    QStringLiteral("5102"), QString(), QStringLiteral("102"),
                                    QStringLiteral("49"), QStringLiteral("49"), QString()});
    return correcao.exec() == QDialog::Accepted ? 0 : 1;
}
