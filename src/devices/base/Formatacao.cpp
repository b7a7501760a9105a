/*
 * Turns doubles, dates and times into Brazilian text and parses typed text back. A finite double
 * first becomes decimal digits through DecimalCurto; FormatFloat then cuts the picture into
 * sections, LePicture turns the chosen one into items, and AplicaPicture walks those items over
 * digits rounded by Arredonda, so rounding works on digit strings and not on binary values. Dates
 * take another route: FormataDataHora scans its picture directly, and the public functions check
 * validity before calling it. Both routes find quoted text with FimCitacao, and no call leaves
 * state behind that changes a later one.
 */
#include "devices/base/Formatacao.h"

#include "devices/base/DecimalCurto.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- numbers

// A non-negative decimal rounded to a number of places: the integer digits (no
// leading zeros, empty when the integer part is zero) and exactly that many
// fraction digits.
struct TNumeroArredondado {
    std::string inteiro;
    std::string fracao;

    // Also true for a value that merely rounds to zero: 0.004 at two places has an empty integer
    // part and fraction "00".
    bool zero() const
    {
        return inteiro.empty() && fracao.find_first_not_of('0') == std::string::npos;
    }
};

// Rounds half away from zero (the sign is not looked at).
TNumeroArredondado Arredonda(const TDecimalCurto &d, int casas)
{
    TNumeroArredondado r;
    const int n = static_cast<int>(d.digitos.size());
    if (n > 0) {
        if (d.expoente >= 0) {
            r.inteiro = d.digitos + std::string(d.expoente, '0');
        } else {
            // The decimal point falls inside or before the digits. 2.345 is "2345" with exponent
            // -3, which splits into "2" and "345"; 0.05 is "5" with exponent -2, which gets one
            // zero in front and gives fraction "05".
            const int casasValor = -d.expoente;
            if (casasValor >= n) {
                // Tiny values: only the first digits beyond `casas` can matter.
                if (casasValor - n <= casas)
                    r.fracao = std::string(casasValor - n, '0') + d.digitos;
            } else {
                r.inteiro = d.digitos.substr(0, n - casasValor);
                r.fracao = d.digitos.substr(n - casasValor);
            }
        }
    }

    bool sobe = false;
    if (static_cast<int>(r.fracao.size()) > casas) {
        // The first dropped digit alone decides, and it must be read before resize() cuts it off:
        // 2.345 at two places drops a '5' and becomes 2.35.
        sobe = r.fracao[casas] >= '5';
        r.fracao.resize(casas);
    } else {
        r.fracao.append(casas - r.fracao.size(), '0');
    }
    if (sobe) {
        // The carry turns trailing nines into zeros and moves left. 9.995 at two places goes from
        // "9" and "99" to "10" and "00". With no places, i starts at -1 and the carry goes
        // straight to the integer part, so 0.5, whose integer part is empty, becomes "1".
        int i = casas - 1;
        for (; i >= 0 && r.fracao[i] == '9'; --i)
            r.fracao[i] = '0';
        if (i >= 0) {
            ++r.fracao[i];
        } else {
            int j = static_cast<int>(r.inteiro.size()) - 1;
            for (; j >= 0 && r.inteiro[j] == '9'; --j)
                r.inteiro[j] = '0';
            if (j >= 0)
                ++r.inteiro[j];
            else
                r.inteiro.insert(0, 1, '1');
        }
    }
    return r;
}

// One section of a number picture, read once and then applied.
struct TItemPicture {
    enum Tipo { Digito, PontoDecimal, Literal } tipo;
    bool decimal = false; // Digito: placeholder after the decimal point
    QString texto;        // Literal: the text
};

// "#,##0.0#" gives agrupar true, inteiros 4, minimoInteiros 1, casas 2 and minimoCasas 1: the
// minimums are digits shown even when zero, the totals are the room the picture offers.
struct TPicture {
    std::vector<TItemPicture> itens;
    bool agrupar = false;
    int inteiros = 0;       // placeholders before the decimal point
    int minimoInteiros = 0; // from the first '0' before the point up to the point
    int casas = 0;          // placeholders after the decimal point
    int minimoCasas = 0;    // up to the last '0' after the point
};

// Index of the closing quote of the quoted text opened at `inicio`, or the text's size.
int FimCitacao(const QString &texto, int inicio)
{
    // Only the same quote character closes the text, so one kind can enclose the other. With no
    // closing quote, the callers take the rest of the picture as quoted and their loops end.
    const int fim = texto.indexOf(texto[inicio], inicio + 1);
    return fim < 0 ? texto.size() : fim;
}

// Reads the section in one pass and refuses nothing. Commas and repeated points leave no item, so
// they never show up as literal text.
TPicture LePicture(const QString &secao)
{
    TPicture p;
    bool depoisPonto = false;
    int primeiroZero = -1;
    auto literal = [&p](const QString &texto) {
        if (!p.itens.empty() && p.itens.back().tipo == TItemPicture::Literal)
            p.itens.back().texto += texto;
        else
            p.itens.push_back({TItemPicture::Literal, false, texto});
    };

    for (int i = 0; i < secao.size(); ++i) {
        const QChar c = secao[i];
        if (c == u'"' || c == u'\'') {
            const int fim = FimCitacao(secao, i);
            literal(secao.mid(i + 1, fim - i - 1));
            // Stops on the closing quote; the loop's own increment then steps past it.
            i = fim;
        } else if (c == u'0' || c == u'#') {
            if (depoisPonto) {
                ++p.casas;
                if (c == u'0')
                    p.minimoCasas = p.casas;
            } else {
                if (c == u'0' && primeiroZero < 0)
                    primeiroZero = p.inteiros;
                ++p.inteiros;
            }
            p.itens.push_back({TItemPicture::Digito, depoisPonto, {}});
        } else if (c == u'.') {
            if (!depoisPonto) {
                depoisPonto = true;
                p.itens.push_back({TItemPicture::PontoDecimal, false, {}});
            }
        } else if (c == u',') {
            if (!depoisPonto)
                p.agrupar = true;
        } else {
            literal(QString(c));
        }
    }
    // A '0' also forces the '#' placeholders between it and the point: "#0##" has primeiroZero 1
    // and inteiros 4, so at least three integer digits are shown.
    p.minimoInteiros = primeiroZero < 0 ? 0 : p.inteiros - primeiroZero;
    return p;
}

// Applies a picture to the absolute value of `d`.
QString AplicaPicture(const TPicture &p, const TDecimalCurto &d)
{
    const TNumeroArredondado numero = Arredonda(d, p.casas);
    std::string inteiro = numero.inteiro;
    // An integer part of zero is empty here, so 0.5 comes out as ",5" with "#.##" and as "0,5"
    // with "0.##", where one zero is put in.
    if (static_cast<int>(inteiro.size()) < p.minimoInteiros)
        inteiro.insert(0, p.minimoInteiros - inteiro.size(), '0');
    const int tamanho = static_cast<int>(inteiro.size());

    // Trailing zeros are dropped down to the picture's minimum: 1.25 with "0.0##" has fraction
    // "250", the search stops at the '5', and two places are shown.
    int casasMostradas = p.minimoCasas;
    for (int j = p.casas - 1; j >= casasMostradas; --j) {
        if (numero.fracao[j] != '0') {
            casasMostradas = j + 1;
            break;
        }
    }

    QString saida;
    // The digit `posicao` places left of the units (0 = units), then a thousands point.
    auto digito = [&](int posicao) {
        saida += QLatin1Char(inteiro[tamanho - 1 - posicao]);
        // Grouping counts from the units, not from where the comma stands in the picture; position
        // 0 is left out so that no point follows the last digit.
        if (p.agrupar && posicao > 0 && posicao % 3 == 0)
            saida += u'.';
    };

    int placeholderInteiro = 0;
    int placeholderCasa = 0;
    for (const TItemPicture &item : p.itens) {
        switch (item.tipo) {
        case TItemPicture::Literal:
            saida += item.texto;
            break;
        case TItemPicture::PontoDecimal:
            if (p.inteiros == 0) // ".00": the integer digits still have to go somewhere
                for (int q = tamanho - 1; q >= 0; --q)
                    digito(q);
            if (casasMostradas > 0)
                saida += u',';
            break;
        case TItemPicture::Digito:
            if (item.decimal) {
                if (placeholderCasa < casasMostradas)
                    saida += QLatin1Char(numero.fracao[placeholderCasa]);
                ++placeholderCasa;
            } else {
                // With "#,##0.00" and 1234567.5, the first of four placeholders stands at position
                // 3 but starts at 6 and writes "1.234."; the other three write "567".
                const int posicao = p.inteiros - 1 - placeholderInteiro;
                // The first placeholder also takes every digit the picture has no room for.
                const int desde = placeholderInteiro == 0 ? tamanho - 1 : posicao;
                for (int q = desde; q >= posicao; --q)
                    if (q < tamanho)
                        digito(q);
                ++placeholderInteiro;
            }
            break;
        }
    }
    return saida;
}

// Splits a picture at the ';' that are not inside quotes (at most three sections).
QStringList Secoes(const QString &formato)
{
    QStringList secoes;
    int inicio = 0;
    // Stops after two cuts, which leaves the third section and whatever follows it in one piece.
    // Quotes stay in the pieces because LePicture still has to see them.
    for (int i = 0; i < formato.size() && secoes.size() < 2; ++i) {
        const QChar c = formato[i];
        if (c == u'"' || c == u'\'') {
            i = FimCitacao(formato, i);
        } else if (c == u';') {
            secoes << formato.mid(inicio, i - inicio);
            inicio = i + 1;
        }
    }
    QString ultima = formato.mid(inicio);
    if (secoes.size() == 2) { // a fourth section, if any, is ignored
        for (int i = 0; i < ultima.size(); ++i) {
            if (ultima[i] == u'"' || ultima[i] == u'\'')
                i = FimCitacao(ultima, i);
            else if (ultima[i] == u';') {
                ultima.truncate(i);
                break;
            }
        }
    }
    secoes << ultima;
    return secoes;
}

QString NaoFinito(double valor)
{
    // NaN has to be tested first: every comparison with it is false, so it would otherwise come
    // out as "-INF".
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    return valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// ---------------------------------------------------------------- dates

const char16_t *const kDiasCurtos[] = {u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"};
// Monday comes first because QDate::dayOfWeek() gives 1 for Monday. Lookups subtract one, so an
// invalid date, whose day is 0, must not get this far.
const char16_t *const kDiasLongos[] = {u"segunda-feira", u"terça-feira", u"quarta-feira",
                                       u"quinta-feira", u"sexta-feira", u"sábado", u"domingo"};
const char16_t *const kMesesCurtos[] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                        u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
const char16_t *const kMesesLongos[] = {u"janeiro", u"fevereiro", u"março", u"abril",
                                        u"maio", u"junho", u"julho", u"agosto",
                                        u"setembro", u"outubro", u"novembro", u"dezembro"};

QString Numero(int valor, int digitos)
{
    // The width is a minimum: 7 with two digits gives "07", while 12 with one digit stays "12".
    return QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0'));
}

} // namespace

QString FormatFloat(const QString &formato, double valor)
{
    if (formato.isEmpty())
        return FloatToStr(valor);
    // DecimalCurto does not take NaN or infinities, so they must leave before it is called.
    if (!std::isfinite(valor))
        return NaoFinito(valor);

    const QStringList secoes = Secoes(formato);
    if (secoes[0].isEmpty())
        return FloatToStr(valor);

    const TDecimalCurto d = DecimalCurto(valor);
    const TPicture positiva = LePicture(secoes[0]);
    // Zero is judged after rounding to the positive picture's places, and before the sign is
    // looked at. So -0.004 with "0.00" gives "0,00" without a minus.
    if (Arredonda(d, positiva.casas).zero()) {
        if (secoes.size() > 2 && !secoes[2].isEmpty())
            return AplicaPicture(LePicture(secoes[2]), d);
        return AplicaPicture(positiva, d);
    }
    // No '-' is added on this path, since the negative picture brings its own sign or brackets:
    // "0.00;(0.00)" turns -5 into "(5,00)".
    if (d.negativo && secoes.size() > 1 && !secoes[1].isEmpty())
        return AplicaPicture(LePicture(secoes[1]), d);

    const QString texto = AplicaPicture(positiva, d);
    return d.negativo ? u'-' + texto : texto;
}

QString FloatToStr(double valor)
{
    if (!std::isfinite(valor))
        return NaoFinito(valor);
    const TDecimalCurto d = DecimalCurto(valor);
    // -0.0 has no digits either, so it gives "0" without a sign.
    if (d.digitos.empty())
        return QStringLiteral("0");

    const QString digitos = QString::fromLatin1(d.digitos.data(), d.digitos.size());
    const int n = digitos.size();
    const int expoente10 = d.expoente + n - 1; // value = d,ddd x 10^expoente10
    QString texto = d.negativo ? QStringLiteral("-") : QString();

    // 0.00001 has expoente10 -5 and is still written out as "0,00001"; 1E15 has 15 and turns
    // scientific.
    if (expoente10 < 15 && expoente10 >= -5) {
        if (d.expoente >= 0) {
            texto += digitos + QString(d.expoente, u'0');
        } else {
            const int casas = -d.expoente;
            // 0.05 is "5" with two places, so one zero goes between the comma and the digit; 10.5
            // is "105" with one place and is cut into "10" and "5".
            if (casas >= n)
                texto += QStringLiteral("0,") + QString(casas - n, u'0') + digitos;
            else
                texto += digitos.left(n - casas) + u',' + digitos.mid(n - casas);
        }
    } else {
        texto += digitos[0];
        if (n > 1)
            texto += u',' + digitos.mid(1);
        texto += u'E' + QString::number(expoente10);
    }
    return texto;
}

// Normalises the text to plain digits with at most one '.', then lets from_chars convert it, which
// does not depend on the process locale. Each early return gives 0 with *ok still false.
double LeDecimal(const QString &texto, bool *ok)
{
    if (ok)
        *ok = false;

    QString t = texto.trimmed();
    bool negativo = false;
    bool temSinal = false;
    auto leSinal = [&] {
        if (!temSinal && !t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
            temSinal = true;
            negativo = t[0] == u'-';
            t = t.mid(1).trimmed();
        }
    };
    leSinal();
    if (t.startsWith(QStringLiteral("R$"), Qt::CaseInsensitive)) {
        t = t.mid(2).trimmed();
        // Counts only if no sign came before "R$": "R$ -5" is read as -5, but in "-R$ -5" the
        // second '-' stays in the text and gets it refused.
        leSinal();
    }

    const qsizetype virgula = t.indexOf(u',');
    if (virgula != t.lastIndexOf(u','))
        return 0.0;
    // With a comma every point is a thousands point (and must come before the comma);
    // without one, a lone point is the decimal point.
    const bool pontoDecimal = virgula < 0 && t.count(u'.') == 1;

    std::string numero;
    bool temDigito = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            numero += static_cast<char>(c.unicode());
            temDigito = true;
        } else if (c == u',') {
            numero += '.';
        } else if (c == u'.' && (virgula < 0 || i < virgula)) {
            // "1.5" keeps its point, while the points of "1.234,56" and "1.234.567" are dropped. A
            // lone point is decimal even before three digits: "1.234" is read as 1.234.
            if (pontoDecimal)
                numero += '.';
        } else {
            // Inner spaces, exponents and a point after the comma end here, so "1 234", "1E5" and
            // "1,234.5" are refused.
            return 0.0;
        }
    }
    if (!temDigito)
        return 0.0;

    double valor = 0.0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    // Digits alone do not guarantee a result: a number too large for a double is refused here too.
    if (erro != std::errc() || fim != numero.data() + numero.size())
        return 0.0;
    if (ok)
        *ok = true;
    // "-0" gives plain 0.0, not a negative zero.
    return negativo && valor != 0.0 ? -valor : valor;
}

namespace {

// Takes runs of the same letter as one token, whose length chooses the form. The caller must pass
// a valid date if the picture has date tokens, because the name tables are indexed without a
// check.
QString FormataDataHora(const QString &formato, const QDate &data, const QTime &hora)
{
    QString saida;
    bool depoisHora = false; // the last token was h or hh: m and mm mean minutes
    for (int i = 0; i < formato.size();) {
        const QChar c = formato[i];
        if (c == u'"' || c == u'\'') {
            const int fim = FimCitacao(formato, i);
            saida += formato.mid(i + 1, fim - i - 1);
            i = fim + 1;
            continue;
        }
        const char16_t letra = c.toLower().unicode();
        if (letra != u'd' && letra != u'm' && letra != u'y' && letra != u'h' && letra != u'n'
            && letra != u's' && letra != u'z') {
            saida += c; // '/' and ':' are the pt-BR separators themselves
            ++i;
            continue;
        }

        int quantos = 0;
        while (i < formato.size() && formato[i].toLower().unicode() == letra) {
            ++quantos;
            ++i;
        }
        switch (letra) {
        case u'd':
            if (quantos <= 2)
                saida += Numero(data.day(), quantos);
            else if (quantos == 3)
                saida += QString::fromUtf16(kDiasCurtos[data.dayOfWeek() - 1]);
            else if (quantos == 4)
                saida += QString::fromUtf16(kDiasLongos[data.dayOfWeek() - 1]);
            else
                saida += Numero(data.day(), 2) + u'/' + Numero(data.month(), 2) + u'/'
                    + Numero(data.year(), 4);
            break;
        case u'm':
            if (depoisHora)
                saida += Numero(hora.minute(), qMin(quantos, 2));
            else if (quantos <= 2)
                saida += Numero(data.month(), quantos);
            else if (quantos == 3)
                saida += QString::fromUtf16(kMesesCurtos[data.month() - 1]);
            else
                saida += QString::fromUtf16(kMesesLongos[data.month() - 1]);
            break;
        case u'y':
            // Three letters already give the full year; 2005 with "yy" gives "05".
            saida += quantos <= 2 ? Numero(data.year() % 100, 2) : Numero(data.year(), 4);
            break;
        case u'h':
            saida += Numero(hora.hour(), qMin(quantos, 2));
            break;
        case u'n':
            saida += Numero(hora.minute(), qMin(quantos, 2));
            break;
        case u's':
            saida += Numero(hora.second(), qMin(quantos, 2));
            break;
        case u'z':
            saida += Numero(hora.msec(), qMin(quantos, 3));
            break;
        }
        // Copied characters and quoted text skip this line, so the ':' in "hh:mm" keeps the flag
        // set. Any other token clears it: in "hh:nn mm" the last token is the month.
        depoisHora = letra == u'h';
    }
    return saida;
}

} // namespace

QString FormatDateTime(const QString &formato, const QDateTime &momento)
{
    if (!momento.isValid())
        return QString();
    return FormataDataHora(formato, momento.date(), momento.time());
}

QString DataTexto(const QDate &data)
{
    if (!data.isValid())
        return QString();
    // No hour token comes before "mm", so it means the month, and the midnight passed here is not
    // used.
    return FormataDataHora(QStringLiteral("dd/mm/yyyy"), data, QTime(0, 0));
}

QString HoraTexto(const QTime &hora)
{
    if (!hora.isValid())
        return QString();
    // The date only fills the parameter: "mm" follows "hh" and so means minutes, and no other
    // token reads the date.
    return FormataDataHora(QStringLiteral("hh:mm:ss"), QDate(2000, 1, 1), hora);
}

QDate LeData(const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral("^\\s*([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})\\s*$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch())
        return QDate();
    // The pattern checks only the shape; QDate decides whether the day exists, so "31/02/2024"
    // matches but gives a null date. Its constructor takes year, month, day, the reverse of the
    // text.
    const QDate data(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return data.isValid() ? data : QDate();
}
