/*
 * Sends a report to a system printer, to a preview window or to a PDF file through Qt's print
 * classes. InstalaSaidaRelatorio registers a single output object, which the report code then uses
 * as its TSaidaRelatorio. Both printing and previewing give the QPrinter the report's title and
 * page layout before the report draws itself on it.
 */
#include "ui/printing/SaidaRelatorio.h"

#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "devices/reports/TRelatorio.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QToolBar>
#include <optional>

namespace {

class TSaidaImpressoras : public TSaidaRelatorio
{
public:
    void Imprimir(const TRelatorio &relatorio, const QString &nome) override
    {
        // An empty name stands for the system's default printer. When there is no default either,
        // the lookup below finds nothing and the error is raised.
        const QString escolhida = nome.isEmpty() ? QPrinterInfo::defaultPrinterName() : nome;
        const QPrinterInfo info = QPrinterInfo::printerInfo(escolhida);
        if (info.isNull())
            throw EErro(QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(escolhida));
        QPrinter impressora(info, QPrinter::HighResolution);
        impressora.setDocName(relatorio.Titulo());
        impressora.setFullPage(false);
        impressora.setPageLayout(relatorio.LayoutPagina());
        relatorio.Imprimir(impressora);
    }

    void Visualizar(const TRelatorio &relatorio) override
    {
        // The preview opens over the modal window in front, if there is one, else over the active
        // window; with neither it has no parent.
        QWidget *pai = QApplication::activeModalWidget();
        if (!pai)
            pai = QApplication::activeWindow();
        QPrintPreviewDialog previa(pai);
        previa.setWindowTitle(QStringLiteral("Visualizar - %1").arg(relatorio.Titulo()));
        previa.printer()->setDocName(relatorio.Titulo());
        previa.printer()->setFullPage(false);
        previa.printer()->setPageLayout(relatorio.LayoutPagina());
        // An error cannot cross Qt's event loop: the first one closes the window
        // and is raised once the window is gone.
        std::optional<EErro> erro;
        // The signal comes again whenever the preview is regenerated, so the report has to be able
        // to draw itself more than once. The captured references hold because exec() returns
        // before these locals go.
        QObject::connect(
            &previa, &QPrintPreviewDialog::paintRequested, &previa, [&](QPrinter *impressora) {
                try {
                    relatorio.Imprimir(*impressora);
                } catch (const EErro &e) {
                    if (!erro)
                        erro = e;
                    // Queued, so that the dialog is closed after this paint handler has returned
                    // and not from inside it.
                    QMetaObject::invokeMethod(&previa, &QDialog::reject, Qt::QueuedConnection);
                }
            });
        // The report also as a PDF file, where the operator chooses.
        if (auto *barra = previa.findChild<QToolBar *>()) {
            // The preview dialog gives no access to its toolbar, so it is looked up among the
            // children; if none is found, the preview simply has no PDF action.
            barra->addSeparator();
            QAction *pdf = barra->addAction(QStringLiteral("Salvar PDF"));
            pdf->setObjectName(QStringLiteral("actSalvarPdf"));
            QObject::connect(pdf, &QAction::triggered, &previa, [&previa, &relatorio] {
                QString nome = relatorio.Titulo();
                // Keeps ASCII letters, digits, "_", "-" and spaces, so the title can serve as a
                // file name: "Vendas 01/02" becomes "Vendas 01_02".
                nome.replace(QRegularExpression(QStringLiteral("[^\\w\\- ]")), QStringLiteral("_"));
                const QString arquivo = QFileDialog::getSaveFileName(
                    &previa, QStringLiteral("Salvar PDF"),
                    QDir(PastaPrograma()).filePath(nome + QStringLiteral(".pdf")),
                    QStringLiteral("PDF (*.pdf)"));
                // Empty when the operator cancels the choice of file.
                if (arquivo.isEmpty())
                    return;
                // A failed save is reported here and leaves the preview open, unlike a failed
                // drawing.
                try {
                    relatorio.SalvarPdf(arquivo);
                } catch (const std::exception &e) {
                    MensagemStatusModal(tmErro, QStringLiteral("ERRO AO SALVAR PDF"),
                                        TextoMotivo(TextoErro(e)));
                }
            });
        }
        previa.exec();
        if (erro)
            throw *erro;
    }
};

} // namespace

void InstalaSaidaRelatorio()
{
    // Static because only its address is registered: the object has to last as long as reports may
    // use it.
    static TSaidaImpressoras saida;
    DefinirSaidaRelatorio(&saida);
}
