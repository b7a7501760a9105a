/*
 * Loads a semicolon-separated table of tax rates into memory, from a file or from bytes already
 * read. The bytes are decoded to text, the text is split into records of views, the header maps
 * column names to positions, and each later record is converted into a typed entry. Everything is
 * gathered in locals and moved into the members only after the last row has been accepted, so a
 * failed load changes nothing but the error text. Error messages carry the line number of the
 * text, which the splitter keeps even across blank lines and quoted line breaks.
 */
#include "devices/tax/TabelaIBPTax.h"

#include "devices/base/Formatacao.h"
#include "devices/posprinter/PaginaCodigo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <array>
#include <deque>

namespace {

// The columns the till needs, by their header names. "fonte" is optional.
enum EColuna {
    // The values index both `kNomesColunas` and the position array, so their order must match the
    // names below; `cTotalColunas` stays last because it sizes both arrays.
    cCodigo,
    cEx,
    cTipo,
    cDescricao,
    cNacionalFederal,
    cImportadosFederal,
    cEstadual,
    cMunicipal,
    cVigenciaInicio,
    cVigenciaFim,
    cChave,
    cVersao,
    cFonte,
    cTotalColunas
};
// Written in lower case because the header cells are lowered before they are compared.
constexpr std::array<const char *, cTotalColunas> kNomesColunas = {"codigo",
                                                                   "ex",
                                                                   "tipo",
                                                                   "descricao",
                                                                   "nacionalfederal",
                                                                   "importadosfederal",
                                                                   "estadual",
                                                                   "municipal",
                                                                   "vigenciainicio",
                                                                   "vigenciafim",
                                                                   "chave",
                                                                   "versao",
                                                                   "fonte"};

// Tries UTF-8 first, because text with accents in code page 1252 is seldom valid UTF-8: "ç" there
// is the single byte E7, which fails when a plain letter follows it.
QString Decodifica(QByteArray bytes)
{
    // Left in place, these three bytes would turn into characters glued to the first header name
    // if the text fell back to code page 1252.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the data count as an error, instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return LerPaginaCodigo(bytes, TPaginaCodigo::pc1252);
}

// Splits the text into records of fields: ';' between fields, double quotes
// around a field that holds ';', a quote ("" inside) or a line break. Each
// record remembers the line it started on.
// The fields point into the decoded text; a quoted field with "" inside is
// kept, unescaped, in `escapados`.
struct TLinhaCsv
{
    // Line of the text where the record starts, counted from 1, for the error messages.
    int Numero = 0;
    QVarLengthArray<QStringView, 16> Campos;
};

// The views appended to `linhas` point into `texto` and `escapados`, so both must outlive it. A
// deque is used because adding at its end leaves the strings already stored where they are. On
// false, `linhas` may hold the records read before the error.
bool DivideCsv(const QString &texto, QVector<TLinhaCsv> &linhas, std::deque<QString> &escapados,
               QString &erro)
{
    const QChar *p = texto.constData();
    const QChar *const fim = p + texto.size();
    auto fimDeCampo = [](QChar c) { return c == u';' || c == u'\r' || c == u'\n'; };
    int numeroLinha = 1;
    while (p < fim) {
        TLinhaCsv linha;
        linha.Numero = numeroLinha;
        for (;;) {
            if (p < fim && *p == u'"') {
                // Quoted field: up to the closing quote; "" inside is one quote.
                const QChar *abertura = ++p;
                // Start of the run not yet copied to `campo`. For a""b the first pair appends a
                // and one quote, `inicio` moves to b, and the closing quote appends b.
                const QChar *inicio = p;
                QString campo;
                bool escapado = false;
                bool fechado = false;
                while (p < fim) {
                    if (*p == u'"') {
                        if (p + 1 < fim && p[1] == u'"') {
                            campo.append(inicio, p - inicio);
                            campo += u'"';
                            escapado = true;
                            p += 2;
                            inicio = p;
                            continue;
                        }
                        if (escapado)
                            campo.append(inicio, p - inicio);
                        ++p;
                        fechado = true;
                        break;
                    }
                    // A line break inside quotes belongs to the field but still counts, so later
                    // records keep their true line numbers.
                    if (*p == u'\n')
                        ++numeroLinha;
                    ++p;
                }
                // Reports the line where the record started, since by now `numeroLinha` has run on
                // to the end of the text.
                if (!fechado) {
                    erro =
                        QStringLiteral("linha %1: aspas abertas e não fechadas").arg(linha.Numero);
                    return false;
                }
                // After the closing quote only a separator or the end of the line may come.
                while (p < fim && *p == u' ')
                    ++p;
                if (p < fim && !fimDeCampo(*p)) {
                    erro = QStringLiteral("linha %1: texto depois das aspas de fechamento")
                               .arg(numeroLinha);
                    return false;
                }
                if (escapado) {
                    escapados.push_back(std::move(campo));
                    linha.Campos.append(QStringView(escapados.back()));
                } else {
                    // Up to the closing quote (the blanks after it are not part of it).
                    const QChar *fecha = p - 1;
                    // `p` has passed the blanks after the closing quote, so this walks back to
                    // that quote; an empty quoted field gives a view of length 0.
                    while (*fecha != u'"')
                        --fecha;
                    linha.Campos.append(QStringView(abertura, fecha - abertura));
                }
            } else {
                const QChar *inicio = p;
                while (p < fim && !fimDeCampo(*p))
                    ++p;
                linha.Campos.append(QStringView(inicio, p - inicio));
            }
            // Going round again after a separator means that a trailing one yields a last empty
            // field: "a;" has two fields.
            if (p < fim && *p == u';') {
                ++p;
                continue;
            }
            // \r\n, \n, a lone \r or the end of the text ends the record.
            if (p < fim && *p == u'\r')
                ++p;
            if (p < fim && *p == u'\n')
                ++p;
            ++numeroLinha;
            break;
        }
        // A record with one blank field is an empty line: it is dropped, though its line was
        // counted.
        const bool vazia = linha.Campos.size() == 1 && linha.Campos.first().trimmed().isEmpty();
        if (!vazia)
            linhas << std::move(linha);
    }
    return true;
}

// A rate in percent: digits with '.' or ',' as the decimal separator.
bool LeTaxa(QStringView texto, double &valor)
{
    const QStringView t = texto.trimmed();
    int separadores = 0;
    int digitos = 0;
    for (const QChar c : t) {
        if (c == u'.' || c == u',')
            ++separadores;
        else if (c >= u'0' && c <= u'9')
            ++digitos;
        else
            return false;
    }
    // With one separator at most, "1.234,56" is refused rather than misread; an empty field or a
    // lone comma has no digits.
    if (digitos == 0 || separadores > 1)
        return false;
    bool ok = false;
    valor = t.contains(u',') ? t.toString().replace(u',', u'.').toDouble(&ok) : t.toDouble(&ok);
    return ok;
}

} // namespace

// Reads the whole file and hands it to `AbrirConteudo`; if it can't be opened, only `m_erro`
// changes and the loaded table stays.
bool TTabelaIBPTax::AbrirTabela(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("%1: %2").arg(QFileInfo(arquivo).fileName(), f.errorString());
        return false;
    }
    return AbrirConteudo(f.readAll(), arquivo);
}

bool TTabelaIBPTax::AbrirConteudo(const QByteArray &conteudo, const QString &nome)
{
    // Returns false so that each check can record its reason and leave in one statement.
    auto falha = [&](const QString &motivo) {
        m_erro = nome.isEmpty() ? motivo
                                : QStringLiteral("%1: %2").arg(QFileInfo(nome).fileName(), motivo);
        return false;
    };

    const QString texto = Decodifica(conteudo);
    QVector<TLinhaCsv> linhas;
    std::deque<QString> escapados;
    QString erro;
    if (!DivideCsv(texto, linhas, escapados, erro))
        return falha(erro);
    if (linhas.isEmpty())
        return falha(QStringLiteral("arquivo vazio"));

    // The header names the columns; their order is taken from it.
    std::array<int, cTotalColunas> posicao;
    // -1 marks a column not found. When a name is repeated in the header, its first position is
    // kept.
    posicao.fill(-1);
    const auto &cabecalho = linhas.first().Campos;
    for (int i = 0; i < cabecalho.size(); ++i) {
        const QString nomeColuna = cabecalho[i].trimmed().toString().toLower();
        for (int c = 0; c < cTotalColunas; ++c)
            if (nomeColuna == QLatin1String(kNomesColunas[size_t(c)]) && posicao[size_t(c)] < 0)
                posicao[size_t(c)] = i;
    }
    for (int c = 0; c < cTotalColunas; ++c)
        if (c != cFonte && posicao[size_t(c)] < 0)
            return falha(QStringLiteral("linha 1: cabeçalho sem a coluna \"%1\"")
                             .arg(QLatin1String(kNomesColunas[size_t(c)])));
    const int colunas = int(cabecalho.size());

    QVector<TRegistroIBPT> registros;
    registros.reserve(linhas.size() - 1);
    QString versao, chave, fonte;
    QDate inicio, fim;
    for (qsizetype l = 1; l < linhas.size(); ++l) {
        const TLinhaCsv &linha = linhas[l];
        // Guards the indexing in `campo`, whose positions come from the header. An unquoted ';' in
        // a description, for instance, makes 14 fields where 13 are expected and stops the load.
        if (linha.Campos.size() != colunas)
            return falha(QStringLiteral("linha %1: %2 colunas, esperadas %3")
                             .arg(linha.Numero)
                             .arg(linha.Campos.size())
                             .arg(colunas));
        // Gives an empty view for an absent column, which after the header check can only be
        // `cFonte`.
        auto campo = [&](EColuna c) {
            return posicao[size_t(c)] < 0 ? QStringView()
                                          : linha.Campos[posicao[size_t(c)]].trimmed();
        };
        TRegistroIBPT r;
        r.Codigo = campo(cCodigo).toString();
        if (r.Codigo.isEmpty())
            return falha(QStringLiteral("linha %1: código vazio").arg(linha.Numero));
        r.Ex = campo(cEx).toString();
        const QStringView tipo = campo(cTipo);
        bool ok = true;
        // An empty type counts as 0; `ok` keeps its initial true in that case.
        r.Tipo = tipo.isEmpty() ? 0 : tipo.toInt(&ok);
        if (!ok)
            return falha(QStringLiteral("linha %1: tipo \"%2\" não é um número")
                             .arg(linha.Numero)
                             .arg(tipo));
        r.Descricao = campo(cDescricao).toString();
        const std::pair<EColuna, double *> taxas[] = {{cNacionalFederal, &r.NacionalFederal},
                                                      {cImportadosFederal, &r.ImportadosFederal},
                                                      {cEstadual, &r.Estadual},
                                                      {cMunicipal, &r.Municipal}};
        for (const auto &[coluna, destino] : taxas)
            if (!LeTaxa(campo(coluna), *destino))
                return falha(QStringLiteral("linha %1: alíquota \"%2\" (%3) não é um número")
                                 .arg(linha.Numero)
                                 .arg(campo(coluna), QLatin1String(kNomesColunas[size_t(coluna)])));
        // Validity dates, version, key and source are taken from the first data record alone;
        // those of later records are not compared with them. Here `l` is an index into the
        // records, not a line number.
        if (l == 1) {
            inicio = LeData(campo(cVigenciaInicio).toString());
            fim = LeData(campo(cVigenciaFim).toString());
            if (!inicio.isValid() || !fim.isValid())
                return falha(QStringLiteral("linha %1: vigência \"%2\" a \"%3\" não é uma data")
                                 .arg(linha.Numero)
                                 .arg(campo(cVigenciaInicio), campo(cVigenciaFim)));
            versao = campo(cVersao).toString();
            chave = campo(cChave).toString();
            fonte = campo(cFonte).toString();
        }
        registros << r;
    }

    // No check can fail from here on, so the members change together and the previous error is
    // cleared.
    m_arquivo = nome;
    m_erro.clear();
    m_versao = versao;
    m_chave = chave;
    m_fonte = fonte;
    m_inicio = inicio;
    m_fim = fim;
    m_registros = std::move(registros);
    return true;
}
