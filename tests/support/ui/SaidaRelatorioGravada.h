#pragma once
// The report road as a test sees it: each report printed (with the printer
// named) or shown in preview, and its filled template; with PDV_CAPTURAS set,
// each preview is also kept there as a PDF to look at. The windows' own output
// comes back when it goes.
#include "devices/reports/TRelatorio.h"
#include "ui/printing/SaidaRelatorio.h"

#include <QStringList>

class TSaidaGravada : public TSaidaRelatorio
{
public:
    TSaidaGravada() { DefinirSaidaRelatorio(this); }
    ~TSaidaGravada() override { InstalaSaidaRelatorio(); }
    void Imprimir(const TRelatorio &relatorio, const QString &impressora) override
    {
        Saidas << QStringLiteral("impressora %1 %2").arg(impressora, relatorio.Nome());
        Html << relatorio.Html();
    }
    void Visualizar(const TRelatorio &relatorio) override
    {
        Saidas << QStringLiteral("prévia ") + relatorio.Nome();
        Html << relatorio.Html();
        if (qEnvironmentVariableIsSet("PDV_CAPTURAS"))
            relatorio.SalvarPdf(qEnvironmentVariable("PDV_CAPTURAS") + u'/' + relatorio.Nome()
                                + QStringLiteral(".pdf"));
    }
    QStringList Saidas, Html;
};
