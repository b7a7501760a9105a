#include "core/config/ArquivoConfiguracao.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>
#include <vector>

namespace {

const QByteArray BomUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");

enum class Codificacao { Utf8, Windows1252 };

// Windows-1252 characters of the bytes 0x80 to 0x9F. The five bytes the code
// page leaves undefined map to the control character of the same number, as
// Windows itself does.
constexpr char16_t Cp1252Altos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodificaCp1252(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *destino = texto.data();
    for (const char c : bytes) {
        const uchar b = static_cast<uchar>(c);
        *destino++ = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252Altos[b - 0x80]) : QChar(b);
    }
    return texto;
}

// Appends the Windows-1252 bytes of texto; false when a character has none.
bool CodificaCp1252(QStringView texto, QByteArray &saida)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            saida.append(static_cast<char>(u));
            continue;
        }
        int i = 0;
        while (i < 32 && Cp1252Altos[i] != u)
            ++i;
        if (i == 32)
            return false;
        saida.append(static_cast<char>(0x80 + i));
    }
    return true;
}

// Decodes bytes as UTF-8; false when they are not valid UTF-8.
bool DecodificaUtf8(QByteArrayView bytes, QString &texto)
{
    // ConvertInitialBom: a BOM has already been taken off by the caller.
    QStringDecoder decodificador(QStringConverter::Utf8,
                                 QStringConverter::Flag::Stateless
                                     | QStringConverter::Flag::ConvertInitialBom);
    texto = decodificador.decode(bytes);
    return !decodificador.hasError();
}

bool Utf8Valido(QByteArrayView bytes)
{
    QString descartado;
    return DecodificaUtf8(bytes, descartado);
}

bool SoAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<uchar>(c) >= 0x80)
            return false;
    return true;
}

qsizetype TamanhoBom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(BomUtf8)) ? BomUtf8.size() : 0;
}

// The whole file as text, for reads: UTF-8 when valid, Windows-1252 otherwise.
bool LeTexto(const QString &caminho, QString &texto)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = arquivo.readAll();
    const QByteArrayView corpo = QByteArrayView(bytes).sliced(TamanhoBom(bytes));
    if (!DecodificaUtf8(corpo, texto))
        texto = DecodificaCp1252(corpo);
    return true;
}

// Whitespace around names and values: blanks, tabs, line ends and the old
// end-of-file mark (Ctrl-Z) that some DOS editors leave behind.
inline bool EhEspaco(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f'
        || u == 0x1A;
}

QStringView Apara(QStringView s)
{
    qsizetype inicio = 0;
    qsizetype fim = s.size();
    while (inicio < fim && EhEspaco(s[inicio]))
        ++inicio;
    while (fim > inicio && EhEspaco(s[fim - 1]))
        --fim;
    return s.sliced(inicio, fim - inicio);
}

bool MesmoNome(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Linha
{
    enum Tipo { Outra, Secao, Chave };
    Tipo tipo = Outra;
    QStringView nome;
    QStringView valor;
};

Linha Classifica(QStringView bruta)
{
    const QStringView s = Apara(bruta);
    if (s.isEmpty() || s.front() == u';' || s.front() == u'#')
        return {};
    if (s.front() == u'[') {
        const qsizetype fecha = s.lastIndexOf(u']');
        if (fecha <= 0)
            return {};
        return {Linha::Secao, Apara(s.sliced(1, fecha - 1)), {}};
    }
    const qsizetype igual = s.indexOf(u'=');
    if (igual < 0)
        return {};
    return {Linha::Chave, Apara(s.first(igual)), Apara(s.sliced(igual + 1))};
}

// Calls f for each line of texto (split at '\n'); stops when f returns false.
template <typename F>
void PercorreLinhas(QStringView texto, F f)
{
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = texto.indexOf(u'\n', inicio);
        if (fim < 0)
            fim = texto.size();
        if (!f(texto.sliced(inicio, fim - inicio)))
            return;
        inicio = fim + 1;
    }
}

// The raw (trimmed, quotes kept) value of Campo in the first section named Secao.
bool ProcuraValor(QStringView texto, QStringView secao, QStringView campo, QStringView &valor)
{
    enum { Antes, Dentro, Depois } estado = Antes;
    bool achou = false;
    PercorreLinhas(texto, [&](QStringView linhaTexto) {
        const Linha linha = Classifica(linhaTexto);
        if (linha.tipo == Linha::Secao) {
            if (estado == Dentro)
                estado = Depois;
            else if (estado == Antes && MesmoNome(linha.nome, secao))
                estado = Dentro;
            return estado != Depois;
        }
        if (linha.tipo == Linha::Chave && estado == Dentro && MesmoNome(linha.nome, campo)) {
            valor = linha.valor;
            achou = true;
            return false;
        }
        return true;
    });
    return achou;
}

QStringView TiraAspas(QStringView valor)
{
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'')
        && valor.back() == valor.front())
        return valor.sliced(1, valor.size() - 2);
    return valor;
}

QStringView CortaValor(QStringView valor)
{
    constexpr qsizetype maximo = TArquivoConfiguracao::TamanhoMaximoValor;
    if (valor.size() <= maximo)
        return valor;
    valor = valor.first(maximo);
    // Never leave half of a surrogate pair at the end.
    if (valor.back().isHighSurrogate())
        valor.chop(1);
    return valor;
}

bool LeValor(const QString &caminho, const QString &secao, const QString &campo, QString &valor)
{
    QString texto;
    if (!LeTexto(caminho, texto))
        return false;
    QStringView bruto;
    if (!ProcuraValor(texto, Apara(secao), Apara(campo), bruto))
        return false;
    valor = CortaValor(TiraAspas(bruto)).toString();
    return true;
}

// Whole 32-bit number: "0x"/"0X" and hexadecimal digits (up to FFFFFFFF, taken
// as the 32-bit pattern), or decimal with an optional sign.
bool ConverteInteiro(QStringView s, int &resultado)
{
    if (s.size() >= 3 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        quint64 valor = 0;
        for (const QChar c : s.sliced(2)) {
            const char16_t u = c.unicode();
            const int digito = (u >= u'0' && u <= u'9') ? u - u'0'
                : (u >= u'a' && u <= u'f')              ? u - u'a' + 10
                : (u >= u'A' && u <= u'F')              ? u - u'A' + 10
                                                        : -1;
            if (digito < 0)
                return false;
            valor = valor * 16 + digito;
            if (valor > 0xFFFFFFFFull)
                return false;
        }
        resultado = static_cast<int>(static_cast<quint32>(valor));
        return true;
    }
    qsizetype i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negativo = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        return false;
    const qint64 limite = negativo ? -qint64(std::numeric_limits<int>::min())
                                   : qint64(std::numeric_limits<int>::max());
    qint64 valor = 0;
    for (; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < u'0' || u > u'9')
            return false;
        valor = valor * 10 + (u - u'0');
        if (valor > limite)
            return false;
    }
    resultado = static_cast<int>(negativo ? -valor : valor);
    return true;
}

// A profile value is one line: line breaks inside it become single spaces.
QString UmaLinha(QStringView s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r') {
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
            r.append(u' ');
        } else if (c == u'\n') {
            r.append(u' ');
        } else {
            r.append(c);
        }
    }
    return r;
}

struct LinhaBruta
{
    qsizetype inicio;       // first byte
    qsizetype fimConteudo;  // where the line end ("\r\n" or "\n") starts
    qsizetype fim;          // just past the line end
};

// Builds the file with Campo=Valor set in Secao. Every line that is not the
// key's own keeps its bytes. False when a new line cannot be encoded in codificacao.
bool Monta(const QByteArray &bytes, qsizetype inicioTexto, Codificacao codificacao,
           const QString &secao, const QString &campo, const QString &valor, QByteArray &saida)
{
    std::vector<LinhaBruta> linhas;
    bool temCrLf = false;
    bool temLf = false;
    for (qsizetype inicio = inicioTexto; inicio < bytes.size();) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        if (fim < 0) {
            linhas.push_back({inicio, bytes.size(), bytes.size()});
            break;
        }
        const bool crlf = fim > inicio && bytes[fim - 1] == '\r';
        (crlf ? temCrLf : temLf) = true;
        linhas.push_back({inicio, crlf ? fim - 1 : fim, fim + 1});
        inicio = fim + 1;
    }
    const QByteArray fimLinha = (temLf && !temCrLf) ? QByteArrayLiteral("\n")
                                                    : QByteArrayLiteral("\r\n");

    auto decodifica = [&](const LinhaBruta &l) {
        const QByteArrayView v(bytes.constData() + l.inicio, l.fimConteudo - l.inicio);
        return codificacao == Codificacao::Utf8 ? QString::fromUtf8(v) : DecodificaCp1252(v);
    };
    auto codifica = [&](const QString &texto) {
        if (codificacao == Codificacao::Utf8) {
            saida.append(texto.toUtf8());
            return true;
        }
        return CodificaCp1252(texto, saida);
    };

    enum { Antes, Dentro, Depois } estado = Antes;
    qsizetype linhaSecao = -1;
    qsizetype linhaChave = -1;
    qsizetype ultimaChave = -1;
    QString nomeChave;
    for (qsizetype i = 0; i < qsizetype(linhas.size()) && estado != Depois && linhaChave < 0; ++i) {
        const QString texto = decodifica(linhas[i]);
        const Linha linha = Classifica(texto);
        if (linha.tipo == Linha::Secao) {
            if (estado == Dentro) {
                estado = Depois;
            } else if (MesmoNome(linha.nome, secao)) {
                estado = Dentro;
                linhaSecao = i;
            }
        } else if (linha.tipo == Linha::Chave && estado == Dentro) {
            ultimaChave = i;
            if (MesmoNome(linha.nome, campo)) {
                linhaChave = i;
                nomeChave = linha.nome.toString();
            }
        }
    }

    saida.clear();
    saida.reserve(bytes.size() + 2 * (secao.size() + campo.size() + valor.size()) + 16);
    if (linhaChave >= 0) {
        const LinhaBruta &l = linhas[linhaChave];
        saida.append(bytes.constData(), l.inicio);
        if (!codifica(nomeChave + u'=' + valor))
            return false;
        saida.append(bytes.constData() + l.fimConteudo, bytes.size() - l.fimConteudo);
    } else if (linhaSecao >= 0) {
        const LinhaBruta &l = linhas[ultimaChave >= 0 ? ultimaChave : linhaSecao];
        saida.append(bytes.constData(), l.fim);
        if (l.fim == l.fimConteudo)
            saida.append(fimLinha);
        if (!codifica(campo + u'=' + valor))
            return false;
        saida.append(fimLinha);
        saida.append(bytes.constData() + l.fim, bytes.size() - l.fim);
    } else {
        saida.append(bytes);
        if (!linhas.empty()) {
            const LinhaBruta &ultima = linhas.back();
            if (ultima.fim == ultima.fimConteudo)
                saida.append(fimLinha);
            if (!Apara(decodifica(ultima)).isEmpty())
                saida.append(fimLinha);
        }
        if (!codifica(u'[' + secao + u']'))
            return false;
        saida.append(fimLinha);
        if (!codifica(campo + u'=' + valor))
            return false;
        saida.append(fimLinha);
    }
    return true;
}

} // namespace

EErroConfiguracao::EErroConfiguracao(const QString &caminho)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(caminho).toStdString())
    , FCaminho(caminho)
{
}

QString EErroConfiguracao::Mensagem() const
{
    return QString::fromStdString(what());
}

TArquivoConfiguracao::TArquivoConfiguracao(const QString &caminho)
    : FCaminho(caminho)
{
}

bool TArquivoConfiguracao::LeBoolean(const QString &Secao, const QString &Campo, bool Padrao) const
{
    return LeInteger(Secao, Campo, Padrao ? 1 : 0) != 0;
}

int TArquivoConfiguracao::LeInteger(const QString &Secao, const QString &Campo, int Padrao) const
{
    QString valor;
    int resultado = 0;
    if (LeValor(FCaminho, Secao, Campo, valor) && ConverteInteiro(Apara(valor), resultado))
        return resultado;
    return Padrao;
}

QString TArquivoConfiguracao::LeString(const QString &Secao, const QString &Campo,
                                       const QString &Padrao) const
{
    QString valor;
    return LeValor(FCaminho, Secao, Campo, valor) ? valor : Padrao;
}

bool TArquivoConfiguracao::ExisteChave(const QString &Secao, const QString &Campo) const
{
    QString valor;
    return LeValor(FCaminho, Secao, Campo, valor);
}

QStringList TArquivoConfiguracao::LeSecoes() const
{
    QStringList secoes;
    QString texto;
    if (!LeTexto(FCaminho, texto))
        return secoes;
    PercorreLinhas(texto, [&](QStringView linhaTexto) {
        const Linha linha = Classifica(linhaTexto);
        if (linha.tipo == Linha::Secao
            && !secoes.contains(linha.nome.toString(), Qt::CaseInsensitive))
            secoes.append(linha.nome.toString());
        return true;
    });
    return secoes;
}

QStringList TArquivoConfiguracao::LeChaves(const QString &Secao) const
{
    QStringList chaves;
    QString texto;
    if (!LeTexto(FCaminho, texto))
        return chaves;
    const QStringView secao = Apara(Secao);
    enum { Antes, Dentro, Depois } estado = Antes;
    PercorreLinhas(texto, [&](QStringView linhaTexto) {
        const Linha linha = Classifica(linhaTexto);
        if (linha.tipo == Linha::Secao) {
            if (estado == Dentro)
                estado = Depois;
            else if (estado == Antes && MesmoNome(linha.nome, secao))
                estado = Dentro;
        } else if (linha.tipo == Linha::Chave && estado == Dentro
                   && !chaves.contains(linha.nome.toString(), Qt::CaseInsensitive)) {
            chaves.append(linha.nome.toString());
        }
        return estado != Depois;
    });
    return chaves;
}

void TArquivoConfiguracao::GravaBoolean(const QString &Secao, const QString &Campo, bool Valor)
{
    GravaString(Secao, Campo, Valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void TArquivoConfiguracao::GravaInteger(const QString &Secao, const QString &Campo, int Valor)
{
    GravaString(Secao, Campo, QString::number(Valor));
}

void TArquivoConfiguracao::GravaString(const QString &Secao, const QString &Campo,
                                       const QString &Valor)
{
    const QFileInfo info(FCaminho);
    if (info.isDir())
        throw EErroConfiguracao(FCaminho);

    QByteArray bytes;
    if (info.exists()) {
        // Opening for writing (without truncating) is the permission check:
        // a file we may not change is refused here, before anything is replaced.
        QFile atual(FCaminho);
        if (!atual.open(QIODevice::ReadWrite))
            throw EErroConfiguracao(FCaminho);
        bytes = atual.readAll();
        if (atual.error() != QFileDevice::NoError)
            throw EErroConfiguracao(FCaminho);
    }

    const qsizetype inicioTexto = TamanhoBom(bytes);
    const QByteArrayView corpo = QByteArrayView(bytes).sliced(inicioTexto);
    const Codificacao codificacao =
        Utf8Valido(corpo) ? Codificacao::Utf8 : Codificacao::Windows1252;

    const QString secao = UmaLinha(Apara(Secao));
    const QString campo = UmaLinha(Apara(Campo));
    const QString valor = UmaLinha(Valor);

    QByteArray saida;
    bool montou = Monta(bytes, inicioTexto, codificacao, secao, campo, valor, saida);
    // A Windows-1252 file becomes UTF-8 when the new line does not fit in it, or
    // when the result would read back as UTF-8 (and so mean something else).
    if (codificacao == Codificacao::Windows1252
        && (!montou
            || (Utf8Valido(QByteArrayView(saida).sliced(inicioTexto))
                && !SoAscii(QByteArrayView(saida).sliced(inicioTexto))))) {
        const QByteArray convertido = bytes.first(inicioTexto) + DecodificaCp1252(corpo).toUtf8();
        montou = Monta(convertido, inicioTexto, Codificacao::Utf8, secao, campo, valor, saida);
    }
    if (!montou)
        throw EErroConfiguracao(FCaminho);

    if (info.exists() && saida == bytes)
        return;

    QSaveFile novo(FCaminho);
    if (!novo.open(QIODevice::WriteOnly))
        throw EErroConfiguracao(FCaminho);
    if (novo.write(saida) != saida.size()) {
        novo.cancelWriting();
        throw EErroConfiguracao(FCaminho);
    }
    if (!novo.commit())
        throw EErroConfiguracao(FCaminho);
}
