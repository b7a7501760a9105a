#pragma once
// What the SAT tests share: readable QString values in GoogleTest failure
// messages, the sample documents under fixtures/sat and the keys and QR
// payloads of the completed sale and of its cancellation, written out here so
// the payloads are not built by the code under test.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

// The text of fixtures/sat/<nome>; a missing file fails the test.
inline QString Fixture(const QString &nome)
{
    QFile f(QStringLiteral(PDV_FIXTURES "/sat/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "fixture ausente: " << nome.toStdString();
    return QString::fromUtf8(f.readAll());
}

namespace fixturesat {

// CFe_completo.xml and CFeCanc_completo.xml.
inline const QString kChaveVenda = QStringLiteral("35250761099008000141599000040190001236543217");
inline const QString kChaveCanc = QStringLiteral("35250761099008000141599000040190001247778881");
inline const QString kAssinatura = QStringLiteral(
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==");
inline const QString kQRVenda = kChaveVenda + "|20250714153012|3.00|11222333000181|" + kAssinatura;
inline const QString kQRCanc = kChaveCanc + "|20250714154500|3.00|11222333000181|" + kAssinatura;

} // namespace fixturesat
