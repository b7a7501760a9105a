#pragma once
// The record of an issued fiscal document, filled by the fiscal issuing and
// stored in NFC_E.
#include <QByteArray>
#include <QDateTime>
#include <QString>

struct TNFCe
{
    int FID = 0;
    int FNumeroNFCe = 0;
    QDateTime FDataEmissao;
    QDateTime FHoraEmissao;
    int FStatus = 0;
    QString FNumeroVenda;
    QString FArquivo;
    QString FMensagem;
    int FNumeroSessao = 0;
    QString FChave;
    QByteArray FXml; // 8-bit text, as the device returned it
};

// Stores the record of an issued fiscal document (NFC_E, a sale document of the
// logged user and this till); nothing for nullptr. A failure is shown ("ERRO AO
// GRAVAR SAT"), not raised.
void GravarNFCe(const TNFCe *NFCe);
