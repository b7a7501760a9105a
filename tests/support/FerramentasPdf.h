#pragma once
// Reading what the report engine wrote, through the poppler and zbar tools.
#include "devices/reports/TRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace pdf {

// Runs a tool and gives its standard output; the test fails when it cannot run
// (or, without `codigo`, when it ends with an error).
inline QString Executa(const QString &programa, const QStringList &argumentos,
                       int *codigo = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << programa.toStdString() << " não executou: " << p.errorString().toStdString();
        return {};
    }
    if (codigo)
        *codigo = p.exitCode();
    else
        EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": "
                                   << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The non-empty lines of the PDF's text (columns kept apart), runs of blanks made one.
inline QStringList LinhasPdf(const QString &arquivo)
{
    QStringList linhas;
    for (const QString &l : Executa("pdftotext", {"-layout", arquivo, "-"}).split('\n')) {
        const QString s = l.simplified();
        if (!s.isEmpty())
            linhas << s;
    }
    return linhas;
}

// Writes `relatorio` as the PDF file `arquivo` and gives its text lines
// (LinhasPdf). With PDV_GUARDA_RELATORIO=<folder> the PDF and a PNG of it are
// also kept in that folder under the same name, to look at.
inline QStringList LinhasRelatorio(const TRelatorio &relatorio, const QString &arquivo)
{
    relatorio.SalvarPdf(arquivo);
    if (qEnvironmentVariableIsSet("PDV_GUARDA_RELATORIO")) {
        const QDir destino(qEnvironmentVariable("PDV_GUARDA_RELATORIO"));
        const QString nome = QFileInfo(arquivo).completeBaseName();
        QFile::remove(destino.filePath(nome + ".pdf"));
        QFile::copy(arquivo, destino.filePath(nome + ".pdf"));
        relatorio.RenderizarPng(destino.filePath(nome + ".png"), 100);
    }
    return LinhasPdf(arquivo);
}

// Page size in millimetres and page count from pdfinfo.
struct TInfoPdf
{
    double largura = 0, altura = 0;
    int paginas = 0;
};

inline TInfoPdf InfoPdf(const QString &arquivo)
{
    const QString texto = Executa("pdfinfo", {arquivo});
    TInfoPdf info;
    const auto tamanho = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(texto);
    const auto paginas = QRegularExpression(R"(Pages:\s+(\d+))").match(texto);
    EXPECT_TRUE(tamanho.hasMatch() && paginas.hasMatch()) << texto.toStdString();
    info.largura = tamanho.captured(1).toDouble() * 25.4 / 72.0;
    info.altura = tamanho.captured(2).toDouble() * 25.4 / 72.0;
    info.paginas = paginas.captured(1).toInt();
    return info;
}

// What zbarimg reads in an image, as "SIMBOLOGIA:texto" lines in its order.
inline QStringList Decodifica(const QString &png)
{
    int codigo = -1;
    const QString saida = Executa("zbarimg", {"-q", png}, &codigo);
    EXPECT_EQ(codigo, 0) << "zbarimg não leu nada em " << png.toStdString();
    return saida.split('\n', Qt::SkipEmptyParts);
}

} // namespace pdf
