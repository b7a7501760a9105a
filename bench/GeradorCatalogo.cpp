/*
 * Builds large product databases from arithmetic on the product number, so that repeated runs give
 * the same rows, and keeps the finished files for reuse. CatalogoGerado asks ArquivoGerado for a
 * file; when it is missing, GerarCatalogo creates the database, loads the scripts and adds the
 * products in batches through a callback. Barcodes, codes, descriptions and brands come from small
 * functions of the product number that share no state. PreparaPastaBench is a separate step, which
 * points a program folder at a database before a connection is made.
 */
#include "GeradorCatalogo.h"

#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "devices/base/Erro.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>

// Weights the first 12 digits 1, 3, 1, 3... from the left, and the check digit brings the sum to a
// multiple of ten. For n = 1 the base is 789000000001, the sum is 7 + 24 + 9 + 3 = 43 and the
// digit is 7. The result has 13 digits only while n fits in nine.
QString EanGerado(int n)
{
    const QString base = QStringLiteral("789") + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += base.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer remainder turns 10 into 0 when the sum already ends in zero, as for n = 0 (sum
    // 40).
    return base + QString::number((10 - soma % 10) % 10);
}

QString CodigoGerado(int n)
{
    return QStringLiteral("B") + QString::number(n);
}

namespace {

// A pseudo-random number for product `n` and draw `k`, the same on every run.
quint32 Sorteio(int n, int k)
{
    // Unsigned arithmetic wraps at 32 bits by definition, which the mixing relies on; signed
    // integers would overflow. Each property uses its own `k`, so changing one draw leaves the
    // others as they were.
    quint32 x = quint32(n) * 2654435761u + quint32(k) * 40503u + 12345u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    x *= 3266489917u;
    x ^= x >> 16;
    return x;
}

const char *const kTipos[] = {
    "ARROZ", "FEIJÃO", "MACARRÃO", "BISCOITO", "BOLACHA", "SABÃO EM PÓ", "DETERGENTE", "AMACIANTE",
    "CAFÉ", "AÇÚCAR", "FARINHA DE TRIGO", "FUBÁ", "ÓLEO DE SOJA", "AZEITE", "VINAGRE", "MOLHO DE TOMATE",
    "EXTRATO DE TOMATE", "LEITE", "LEITE CONDENSADO", "CREME DE LEITE", "IOGURTE", "QUEIJO", "MANTEIGA",
    "MARGARINA", "REQUEIJÃO", "PRESUNTO", "MORTADELA", "SALSICHA", "LINGUIÇA", "FRANGO", "CARNE MOÍDA",
    "REFRIGERANTE", "SUCO", "ÁGUA MINERAL", "CERVEJA", "CHÁ", "ACHOCOLATADO", "CHOCOLATE", "BALA",
    "CHICLETE", "PAPEL HIGIÊNICO", "PAPEL TOALHA", "GUARDANAPO", "ESPONJA", "ÁGUA SANITÁRIA",
    "DESINFETANTE", "LIMPADOR MULTIUSO", "SHAMPOO", "CONDICIONADOR", "SABONETE", "CREME DENTAL",
    "ESCOVA DENTAL", "DESODORANTE", "FRALDA", "ABSORVENTE", "RAÇÃO", "PILHA", "LÂMPADA", "FÓSFORO",
    "VELA", "SAL", "TEMPERO", "MAIONESE", "KETCHUP", "MOSTARDA", "ATUM", "SARDINHA", "MILHO VERDE",
    "ERVILHA", "PALMITO", "AVEIA", "GRANOLA", "CEREAL", "PÃO DE FORMA", "TORRADA", "BOLO", "GELATINA",
    "PUDIM", "FERMENTO", "AMIDO DE MILHO"};
const char *const kVariedades[] = {
    "TRADICIONAL", "INTEGRAL", "LIGHT", "ZERO", "DIET", "ORIGINAL", "EXTRA", "PREMIUM", "ESPECIAL",
    "CLÁSSICO", "MORANGO", "CHOCOLATE", "BAUNILHA", "LIMÃO", "LARANJA", "UVA", "MARACUJÁ", "COCO",
    "NATURAL", "CONCENTRADO", "NEUTRO", "LAVANDA", "CAMPESTRE", "FLORAL", "BRANCO", "PARBOILIZADO",
    "CARIOCA", "PRETO", "ESPAGUETE", "PARAFUSO", "PENNE", "CREAM CRACKER", "MAISENA", "RECHEADO",
    "TORRADO E MOÍDO", "SOLÚVEL", "CRISTAL", "REFINADO", "DEMERARA", "INTEGRAL 0%", "DESNATADO",
    "SEMIDESNATADO", "SEM LACTOSE", "FATIADO", "COZIDO", "DEFUMADO", "TEMPERADO", "CONGELADO",
    "RESFRIADO", "COM GÁS", "SEM GÁS", "LATA", "PET", "LONG NECK", "SACHÊ", "REFIL", "FAMÍLIA",
    "KIDS", "PROFISSIONAL", "ECONÔMICO"};
const char *const kTamanhos[] = {"1KG", "5KG", "500G", "200G", "2KG", "1L", "2L", "500ML", "350ML",
                                 "600ML", "1,5L", "90G", "120G", "400G", "C/12", "C/6", "C/4",
                                 "UN", "PCT", "CX 10UN", "750ML", "250G", "300G", "5L"};
const char *const kSilabas[] = {"BA", "BE", "BI", "BO", "CA", "CO", "DA", "DO", "FA", "FE",
                                "GA", "GO", "LA", "LI", "LU", "MA", "ME", "MI", "NA", "NO",
                                "PA", "PE", "PI", "RA", "RE", "RI", "SA", "SO", "TA", "TE",
                                "TU", "VA", "VI", "ZA", "ZE", "XU", "QUI", "NHA", "LHO", "TRI"};

// The array is taken by reference so that N is deduced, and an entry added to a list is picked up
// without a count to update. It also changes what existing numbers select.
template <typename T, size_t N> const char *Um(const T (&lista)[N], quint32 x)
{
    return lista[x % N];
}

} // namespace

QString MarcaGerada(int k)
{
    // Two or three syllables: about 65 000 brand names.
    const quint32 x = Sorteio(k, 7);
    // Each syllable reads the draw from a different bit position. Bits 12 and 13 decide on the
    // third one, present in three cases out of four.
    QString marca = QString::fromLatin1(Um(kSilabas, x)) + QString::fromLatin1(Um(kSilabas, x >> 6));
    if ((x >> 12) % 4 != 0)
        marca += QString::fromLatin1(Um(kSilabas, x >> 14));
    return marca;
}

int IndiceMarcaGerada(int n)
{
    // The product of two draws from 0 to 3999, scaled back by 4000, leans towards low numbers: two
    // middling draws of 2000 give brand 1000, not 2000. The highest result is 3998, and the
    // product stays within 32 bits.
    const quint32 y = Sorteio(n, 2);
    return int((y % 4000) * ((y >> 12) % 4000) / 4000);
}

QString DescricaoGerada(int n)
{
    // Type, variety, brand (4 000 brands, some much more common than others),
    // size; one product in ten carries a model reference.
    const quint32 x = Sorteio(n, 1);
    const quint32 y = Sorteio(n, 2);
    const int marca = IndiceMarcaGerada(n);
    QString d = QString::fromUtf8(Um(kTipos, x)) + QLatin1Char(' ')
                + QString::fromUtf8(Um(kVariedades, x >> 8)) + QLatin1Char(' ') + MarcaGerada(marca)
                + QLatin1Char(' ') + QString::fromUtf8(Um(kTamanhos, x >> 16));
    // The reference has six digits, from 100000 to 999999.
    if (y % 10 == 0)
        d += QStringLiteral(" REF %1").arg(Sorteio(n, 3) % 900000 + 100000);
    return d.left(100);
}

// Runs as a callback of CarregarScripts. Each batch is one transaction holding the product rows
// and their stock rows; with `produtos` at zero, only the index statistics are recomputed.
void GerarCatalogo(const QString &arquivo, int produtos)
{
    CriarArquivoBanco(arquivo, QStringLiteral("SYSDBA"), QString(), {}, 0, false);
    CarregarScripts(arquivo, true, [produtos](QSqlDatabase banco) {
        const char *const unidades[] = {"UN", "KG", "UN", "CX", "UN", "GR", "UN", "PCT"};
        const int lote = 5000;
        for (int inicio = 0; inicio < produtos; inicio += lote) {
            // The last batch may be shorter: 12000 products make batches of 5000, 5000 and 2000.
            const int fim = std::min(produtos, inicio + lote);
            QVariantList ean, cod, desc, und, grupo, venda, custo;
            for (int n = inicio; n < fim; ++n) {
                ean << EanGerado(n);
                cod << CodigoGerado(n);
                desc << DescricaoGerada(n);
                und << QString::fromLatin1(unidades[n % 8]);
                grupo << QString::number(1 + n % 10);
                // Prices run from 1.00 to 99.99 and costs from 0.50 to 50.49, worked out in whole
                // cents first. Product 150 gives 150 * 37 = 5550, so a price of 56.50 and a cost
                // of 6.00.
                venda << double(100 + (n * 37) % 9900) / 100.0;
                custo << double(50 + (n * 37) % 5000) / 100.0;
            }
            if (!banco.transaction())
                throw EErroBanco(TextoErroSql(banco.lastError()));
            QSqlQuery p(banco);
            p.prepare(QStringLiteral(
                "INSERT INTO PRODUTO (EAN13, COD_PROD, DESC_PROD, DESC_CUPOM, UND_VENDA, COD_GRUPO, "
                "ATIVO, TIPO_PROD, POSSUI_CODIGO_BARRA, NCM, CFOP, CSOSN, PIS, COFINS, ORIGEM) "
                "VALUES (?, ?, ?, ?, ?, ?, 1, 'PRODUTO', 'SIM', '21069090', '5102', '102', '06', "
                "'06', '0')"));
            p.addBindValue(ean);
            p.addBindValue(cod);
            p.addBindValue(desc);
            p.addBindValue(desc);
            p.addBindValue(und);
            p.addBindValue(grupo);
            // execBatch reads each bound list as a column and inserts one row per position, so the
            // lists must have equal length and follow the order of the placeholders.
            if (!p.execBatch())
                throw EErroBanco(TextoErroSql(p.lastError()));
            QSqlQuery e(banco);
            e.prepare(QStringLiteral(
                "INSERT INTO ESTOQUE (EAN13, QTDE, VAL_CUSTO, VAL_VENDA) VALUES (?, 100, ?, ?)"));
            e.addBindValue(ean);
            e.addBindValue(custo);
            e.addBindValue(venda);
            if (!e.execBatch())
                throw EErroBanco(TextoErroSql(e.lastError()));
            if (!banco.commit())
                throw EErroBanco(TextoErroSql(banco.lastError()));
        }
        // Run after the last commit, so that the statistics describe the filled tables.
        QSqlQuery estatisticas(banco);
        estatisticas.exec(QStringLiteral("EXECUTE PROCEDURE REINDEX"));
    });
}

// The first eight hex digits of a hash of the embedded schema. Any edit to the script, even to a
// comment in it, gives the databases a new name.
QString VersaoEsquema()
{
    QFile esquema(QStringLiteral(":/db/schema.sql"));
    esquema.open(QIODevice::ReadOnly);
    return QString::fromLatin1(
        QCryptographicHash::hash(esquema.readAll(), QCryptographicHash::Sha1).toHex().left(8));
}

// The name carries the schema's version but nothing of the generator's code: after changing what
// `gerar` writes, delete the kept file to have it made again.
QString ArquivoGerado(const QString &nome, const std::function<void(const QString &)> &gerar)
{
    const QString pasta = QStringLiteral("/tmp/pdv-bench");
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QLatin1Char('/') + nome + QLatin1Char('-') + VersaoEsquema()
                            + QStringLiteral(".fdb");
    if (!QFile::exists(arquivo)) {
        fprintf(stderr, "Gerando %s ...\n", qPrintable(arquivo));
        QElapsedTimer relogio;
        relogio.start();
        // The work is done under a temporary name, so an interrupted run does not leave a
        // half-filled database that the next one would take as ready. A leftover is removed first
        // because the generators need a path that does not exist.
        const QString temporario = arquivo + QStringLiteral(".tmp");
        QFile::remove(temporario);
        gerar(temporario);
        QFile::rename(temporario, arquivo);
        fprintf(stderr, "Gerado em %.1f s\n", relogio.elapsed() / 1000.0);
    }
    return arquivo;
}

QString CatalogoGerado(int produtos)
{
    return ArquivoGerado(QStringLiteral("catalogo-%1").arg(produtos),
                         [produtos](const QString &arquivo) { GerarCatalogo(arquivo, produtos); });
}

void PreparaPastaBench(const QString &pasta, const QString &banco)
{
    // Set this before creating the connection module, as TAmbienteMovimento does. The folder must
    // already exist, since opening the ini file does not create it and failure raises EErro.
    qputenv("PDV_PASTA", pasta.toLocal8Bit());
    QFile ini(QDir(pasta).filePath(QStringLiteral("String_Conexao.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        throw EErro(QStringLiteral("Não foi possível escrever %1").arg(ini.fileName()));
    ini.write(QStringLiteral("[Conexao]\r\nHostname=\r\nPort=0\r\nDatabase=%1\r\n"
                             "user_name=SYSDBA\r\nPassword=\r\n")
                  .arg(banco)
                  .toUtf8());
}
