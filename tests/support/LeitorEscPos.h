#pragma once
// Reads back what a receipt printer would do with a byte stream: the printed lines
// with their alignment and, per character, bold and condensed; plus the other
// commands (cuts, drawer, bar codes, QR codes, status requests) in order.
// Knows the ESC/POS commands and the ESC/Bema ones the component sends; any
// other escape is recorded as "desconhecido" so a test sees it.
#include "devices/posprinter/PaginaCodigo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TLinhaLida
{
    QString texto;
    int alinhamento = 0;   // 0 left, 1 centre, 2 right, as at the end of the line
    QList<bool> negrito;   // per character
    QList<bool> condensado;
    bool vazia() const { return texto.isEmpty(); }
    QString Negrito() const { return Filtra(negrito); }
    QString Condensado() const { return Filtra(condensado); }
    QString Filtra(const QList<bool> &m) const
    {
        QString s;
        for (int i = 0; i < texto.size(); ++i)
            if (m[i])
                s += texto[i];
        return s;
    }
};

class TLeitorEscPos
{
public:
    // Text bytes are read in `pagina` until an ESC t changes it.
    explicit TLeitorEscPos(TPaginaCodigo pagina = TPaginaCodigo::pc850) : m_pagina(pagina) {}

    QList<TLinhaLida> linhas;  // every LF ends one
    QStringList eventos;       // "inicializa", "tabela 2", "espaco 30", "avanco 3",
                               // "corte parcial", "corte total", "gaveta 0 25 250",
                               // "bematech gaveta 100", "barras 67 <dados>", "largura barras 3",
                               // "qr modulo 4", "qr <dados>", "status 1", "desconhecido 1B xx"

    void Ler(const QByteArray &b)
    {
        int i = 0;
        auto u = [&](int k) { return k < b.size() ? static_cast<unsigned char>(b[k]) : 0u; };
        while (i < b.size()) {
            const unsigned c = u(i);
            if (c == 0x0A) {
                FechaLinha();
                ++i;
            } else if (c == 0x0D) {
                ++i;
            } else if (c == 0x10 && u(i + 1) == 0x04) {
                eventos << QStringLiteral("status %1").arg(u(i + 2));
                i += 3;
            } else if (c == 0x1B) {
                i = Esc(b, i);
            } else if (c == 0x1D) {
                i = Gs(b, i);
            } else if (c < 0x20) {
                eventos << QStringLiteral("desconhecido %1").arg(c, 2, 16, QLatin1Char('0'));
                ++i;
            } else {
                const QString t = LerPaginaCodigo(b.mid(i, 1), m_pagina);
                m_atual.texto += t;
                m_atual.negrito << m_negrito;
                m_atual.condensado << m_condensado;
                ++i;
            }
        }
    }

    // The text of every line, in order.
    QStringList Textos() const
    {
        QStringList s;
        for (const auto &l : linhas)
            s << l.texto;
        return s;
    }
    const TLinhaLida *Linha(const QString &contendo) const
    {
        for (const auto &l : linhas)
            if (l.texto.contains(contendo))
                return &l;
        return nullptr;
    }
    bool pendente() const { return !m_atual.texto.isEmpty(); }

private:
    void FechaLinha()
    {
        m_atual.alinhamento = m_alinhamento;
        linhas << m_atual;
        m_atual = {};
    }

    int Esc(const QByteArray &b, int i)
    {
        auto u = [&](int k) { return k < b.size() ? static_cast<unsigned char>(b[k]) : 0u; };
        const unsigned c = u(i + 1);
        switch (c) {
        case '@':
            m_negrito = m_condensado = false;
            m_alinhamento = 0;
            eventos << QStringLiteral("inicializa");
            return i + 2;
        case 't': {
            const unsigned n = u(i + 2);
            eventos << QStringLiteral("tabela %1").arg(n);
            m_pagina = n == 0 ? TPaginaCodigo::pc437 : n == 3 ? TPaginaCodigo::pc860
                     : n == 16 ? TPaginaCodigo::pc1252 : n == 19 ? TPaginaCodigo::pc858
                               : TPaginaCodigo::pc850;
            return i + 3;
        }
        case '3': eventos << QStringLiteral("espaco %1").arg(u(i + 2)); return i + 3;
        case 'a': m_alinhamento = u(i + 2) % 48; return i + 3;
        case 'E':
            // ESC/POS: ESC E n; ESC/Bema: ESC E alone (followed by text or another command).
            if (m_bema) { m_negrito = true; return i + 2; }
            m_negrito = u(i + 2) & 1;
            return i + 3;
        case 'F': m_negrito = false; return i + 2;
        case 'M': m_condensado = u(i + 2) & 1; return i + 3;
        case 0x0F: m_condensado = true; return i + 2;
        case 'P': m_condensado = false; return i + 2;
        case 'W': eventos << QStringLiteral("expandido %1").arg(u(i + 2)); return i + 3;
        case '-': eventos << QStringLiteral("sublinhado %1").arg(u(i + 2)); return i + 3;
        case 'd': eventos << QStringLiteral("avanco %1").arg(u(i + 2)); return i + 3;
        case 'm': eventos << QStringLiteral("corte parcial"); return i + 2;
        case 'w': eventos << QStringLiteral("corte total"); return i + 2;
        case 'v': eventos << QStringLiteral("bematech gaveta %1").arg(u(i + 2)); return i + 3;
        case 'p':
            eventos << QStringLiteral("gaveta %1 %2 %3").arg(u(i + 2)).arg(u(i + 3)).arg(u(i + 4));
            return i + 5;
        default:
            eventos << QStringLiteral("desconhecido 1B %1").arg(c, 2, 16, QLatin1Char('0'));
            return i + 2;
        }
    }

    int Gs(const QByteArray &b, int i)
    {
        auto u = [&](int k) { return k < b.size() ? static_cast<unsigned char>(b[k]) : 0u; };
        const unsigned c = u(i + 1);
        switch (c) {
        case '!': eventos << QStringLiteral("tamanho %1").arg(u(i + 2), 2, 16, QLatin1Char('0')); return i + 3;
        case 'h': eventos << QStringLiteral("altura barras %1").arg(u(i + 2)); return i + 3;
        case 'w': eventos << QStringLiteral("largura barras %1").arg(u(i + 2)); return i + 3;
        case 'H': eventos << QStringLiteral("hri %1").arg(u(i + 2)); return i + 3;
        case 'V': {
            const unsigned m = u(i + 2);
            eventos << ((m == 1 || m == 49 || m == 66) ? QStringLiteral("corte parcial")
                                                       : QStringLiteral("corte total"));
            return i + (m >= 65 ? 4 : 3);
        }
        case 'k': {
            const unsigned m = u(i + 2);
            if (m >= 65) {
                const int n = static_cast<int>(u(i + 3));
                eventos << QStringLiteral("barras %1 %2").arg(m).arg(QString::fromLatin1(b.mid(i + 4, n)));
                return i + 4 + n;
            }
            const int fim = b.indexOf('\0', i + 3);
            eventos << QStringLiteral("barras %1 %2").arg(m).arg(QString::fromLatin1(b.mid(i + 3, fim - i - 3)));
            return fim + 1;
        }
        case '(': {
            if (u(i + 2) != 'k')
                break;
            const int tam = static_cast<int>(u(i + 3) + 256 * u(i + 4));
            const QByteArray p = b.mid(i + 5, tam);
            const unsigned fn = p.size() > 1 ? static_cast<unsigned char>(p[1]) : 0;
            if (fn == 67)
                eventos << QStringLiteral("qr modulo %1").arg(static_cast<unsigned char>(p[2]));
            else if (fn == 69)
                eventos << QStringLiteral("qr nivel %1").arg(static_cast<unsigned char>(p[2]) - 48);
            else if (fn == 80)
                m_qr = QString::fromUtf8(p.mid(3));
            else if (fn == 81)
                eventos << QStringLiteral("qr ") + m_qr;
            return i + 5 + tam;
        }
        default:
            break;
        }
        eventos << QStringLiteral("desconhecido 1D %1").arg(c, 2, 16, QLatin1Char('0'));
        return i + 2;
    }

public:
    // Read ESC E and ESC F the ESC/Bema way.
    bool m_bema = false;

private:
    TPaginaCodigo m_pagina;
    TLinhaLida m_atual;
    int m_alinhamento = 0;
    bool m_negrito = false;
    bool m_condensado = false;
    QString m_qr;
};
