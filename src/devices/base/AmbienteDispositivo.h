#pragma once
// What a device takes from the program that drives it: the folder its relative
// file names are taken from (the program folder) and the clock that stamps its
// files and documents. The core fills it in before every use of a device; left
// empty, a device uses the working folder and the system clock.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

struct TAmbienteDispositivo
{
    QString Pasta;
    std::function<QDateTime()> Relogio;

    QDateTime Agora() const { return Relogio ? Relogio() : QDateTime::currentDateTime(); }
    QDate Hoje() const { return Agora().date(); }
    // `nome` as an absolute, clean path: relative names are taken from Pasta.
    QString Caminho(const QString &nome) const;
};
