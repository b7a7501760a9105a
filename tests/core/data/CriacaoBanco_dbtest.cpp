// `pdv --criar-banco ARQUIVO --demo` end to end on a real embedded database.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "devices/base/Erro.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(CriarBancoDados, LojaDeDemonstracaoApontaParaAPastaDoPrograma)
{
    // The database, the INI file and the paths checked below all share this temporary folder,
    // which plays the part of the program folder.
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    const QString arquivo = pasta.Caminho(QStringLiteral("LOJA.FDB"));
    // The second argument asks for the demonstration data on top of the schema.
    CriarBancoDados(arquivo, true);
    ASSERT_TRUE(QFileInfo::exists(arquivo));

    // The INI file must name the database before TdmConexao is built, because its constructor is
    // what connects.
    pasta.EscreveIni(IniEmbarcado(arquivo));
    TdmConexao conexao;
    ASSERT_TRUE(conexao.Conectado());
    const QDir programa(pasta.Caminho());
    // The stored paths are absolute, built from the folder at creation time, so moving the
    // database elsewhere would leave them pointing at the old place.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT PORTA FROM CONFIG")).toString(),
              programa.filePath(QStringLiteral("impressora.prn")));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT PASTA_VENDA FROM SAT")).toString(),
              programa.filePath(QStringLiteral("CFe/Vendas")));
    // The device library is looked for in the program folder.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT NOME_DLL FROM SAT")).toString(),
              QStringLiteral("libsatemulador.so"));
    // A lower bound, so products can be added to the demonstration data without touching this
    // test.
    EXPECT_GE(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM PRODUTO")).toInt(), 300);
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT NOME_RAZAO FROM CLIENTE WHERE COD_CLI = '001'"))
                  .toString(),
              QStringLiteral("CONSUMIDOR"));
    // Accents survive the trip through the script and the UTF8 connection.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE PRIVILEGIO = "
                                           ":p"),
                            {{"p", QStringLiteral("ADMINISTRAÇÃO")}})
                  .toInt(),
              1);
    // Passwords are stored as hashes, not as typed.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE SENHA IN "
                                           "('admin123', 'caixa123')"))
                  .toInt(),
              0);
}

TEST(CriarBancoDados, NaoSobrescreveUmArquivoExistente)
{
    TPastaTeste pasta;
    const QString arquivo = pasta.Caminho(QStringLiteral("PDV.FDB"));
    CopiaBancoTeste(arquivo, false);
    // The size is taken before the call, so that a file truncated or recreated by CriarBancoDados
    // shows up as a difference.
    const qint64 tamanho = QFileInfo(arquivo).size();
    // Refusal must come as an exception, and the checks after it make sure the existing file was
    // not deleted or resized on the way out.
    EXPECT_THROW(CriarBancoDados(arquivo, false), EErro);
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_EQ(QFileInfo(arquivo).size(), tamanho);
}
