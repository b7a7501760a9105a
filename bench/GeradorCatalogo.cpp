#include "GeradorCatalogo.h"

#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "devices/base/Erro.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>

QString EanGerado(int n)
{
    const QString base = QStringLiteral("789") + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += base.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return base + QString::number((10 - soma % 10) % 10);
}

QString CodigoGerado(int n)
{
    return QStringLiteral("B") + QString::number(n);
}

void GerarCatalogo(const QString &arquivo, int produtos)
{
    CriarArquivoBanco(arquivo, QStringLiteral("SYSDBA"), QString(), {}, 0, false);
    CarregarScripts(arquivo, true, [produtos](QSqlDatabase banco) {
        const char *const unidades[] = {"UN", "KG", "UN", "CX", "UN", "GR", "UN", "PCT"};
        const int lote = 5000;
        for (int inicio = 0; inicio < produtos; inicio += lote) {
            const int fim = std::min(produtos, inicio + lote);
            QVariantList ean, cod, desc, und, grupo, venda, custo;
            for (int n = inicio; n < fim; ++n) {
                ean << EanGerado(n);
                cod << CodigoGerado(n);
                desc << QStringLiteral("PRODUTO GERADO %1 EMBALAGEM %2").arg(n).arg(n % 97);
                und << QString::fromLatin1(unidades[n % 8]);
                grupo << QString::number(1 + n % 10);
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
        QSqlQuery estatisticas(banco);
        estatisticas.exec(QStringLiteral("EXECUTE PROCEDURE REINDEX"));
    });
}

void PreparaPastaBench(const QString &pasta, const QString &banco)
{
    qputenv("PDV_PASTA", pasta.toLocal8Bit());
    QFile ini(QDir(pasta).filePath(QStringLiteral("String_Conexao.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        throw EErro(QStringLiteral("Não foi possível escrever %1").arg(ini.fileName()));
    ini.write(QStringLiteral("[Conexao]\r\nHostname=\r\nPort=0\r\nDatabase=%1\r\n"
                             "user_name=SYSDBA\r\nPassword=\r\n")
                  .arg(banco)
                  .toUtf8());
}
