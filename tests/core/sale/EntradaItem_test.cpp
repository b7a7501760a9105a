// What the operator types into the till's entry field: scale labels, the
// [quantity "*"] code ["=" price] syntax, and the CPF/CNPJ check digits.
#include "devices/base/Erro.h"
#include "devices/validator/TValidadorDocumento.h"
#include "core/sale/DecodificadorEtiqueta.h"
#include "core/sale/EntradaItem.h"

#include <gtest/gtest.h>

namespace {

std::string Texto(const QString &s)
{
    return s.toStdString();
}

// The text of the EErro that `acao` raises; "<nada>" when it raises nothing.
template <typename F>
std::string Erro(F acao)
{
    // Only EErro is turned into text. Any other exception leaves the helper and fails the test,
    // and "<nada>" cannot be mistaken for one of the expected messages.
    try {
        acao();
    } catch (const EErro &e) {
        return Texto(e.Mensagem());
    }
    return "<nada>";
}

} // namespace

TEST(DecodificadorEtiqueta, DigitoEAN13)
{
    // Digits weigh 1 and 3 in turn from the left: 22 + 3 x 17 = 73, and 7 more reach the next
    // multiple of ten.
    EXPECT_EQ(DecodificadorEtiqueta::DigitoEAN13("789100031550"), 7);
    EXPECT_EQ(DecodificadorEtiqueta::DigitoEAN13("7891000315507"), 7); // the 13th is not read
    EXPECT_EQ(DecodificadorEtiqueta::DigitoEAN13("201008502504"), 9);
    // The weighted sum is 20 + 3 x 10 = 50, already a multiple of ten, so the digit is 0 and not
    // 10.
    EXPECT_EQ(DecodificadorEtiqueta::DigitoEAN13("201490000284"), 0);
    // Input that cannot be computed, with a letter or fewer than twelve digits, gives -1 and
    // raises nothing.
    EXPECT_EQ(DecodificadorEtiqueta::DigitoEAN13("20149000028A"), -1);
    EXPECT_EQ(DecodificadorEtiqueta::DigitoEAN13("20149000028"), -1);
}

TEST(DecodificadorEtiqueta, LeCodigoPesoEPrecoPelaMascara)
{
    // Mask and label are read position by position: C collects the code, P the weight in
    // thousandths, T the price in hundredths. For "2012340012504" under "2CCCCC0TTTTTD" the C run
    // is 01234 and the T run 01250, which is 12.50. A run the mask lacks leaves its value at 0,
    // and the code keeps its leading zeros at this stage.
    struct
    {
        const char *etiqueta, *mascara, *codigo;
        double peso, preco;
    } const casos[] = {
        {"2012340012504", "2CCCCC0TTTTTD", "01234", 0, 12.50},
        {"2010085025049", "2CCCCCCPPPPPD", "010085", 2.504, 0},
        {"2014900002840", "2CCCC00TTTTTD", "0149", 0, 2.84},
        {"2000002001027", "20CCCCCPPPPPD", "00002", 0.102, 0},
        {"2000001007600", "2CCCCCCTTTTTD", "000001", 0, 7.60},
        // a mask may carry both runs
        {"2001025004996", "2CCCPPPPTTTTD", "001", 0.250, 4.99},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.etiqueta);
        const TEtiquetaBalanca e = DecodificadorEtiqueta::Decodificar(caso.etiqueta, caso.mascara);
        EXPECT_EQ(Texto(e.Codigo), caso.codigo);
        EXPECT_DOUBLE_EQ(e.Peso, caso.peso);
        EXPECT_DOUBLE_EQ(e.Preco, caso.preco);
    }
}

TEST(DecodificadorEtiqueta, RecusaMascaraEtiquetaEDigitoInvalidos)
{
    // The first two masks fail for being twelve characters long and for having no C. The next two
    // labels are one digit short and contain a letter. The last ends in 5 while its first twelve
    // digits give 12 + 3 x 8 = 36, hence 4.
    struct
    {
        const char *etiqueta, *mascara, *erro;
    } const casos[] = {
        {"2012340012504", "2CCCCC0TTTTD", "Codificação inválida!"},
        {"2012340012504", "2000000TTTTTD", "Codificação inválida!"},
        {"201234001250", "2CCCCC0TTTTTD", "Código EAN13 inválido!"},
        {"20123400125A4", "2CCCCC0TTTTTD", "Código EAN13 inválido!"},
        {"2012340012505", "2CCCCC0TTTTTD", "Digito verificador do código EAN13 inválido!"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.etiqueta);
        EXPECT_EQ(Erro([&] { DecodificadorEtiqueta::Decodificar(caso.etiqueta, caso.mascara); }),
                  caso.erro);
    }
}

TEST(InterpretaEntrada, QuantidadeCodigoEPreco)
{
    // Without "*" the quantity is 1. Outer spaces are dropped, the comma is the decimal mark and
    // the code keeps its leading zeros. A price that is text, negative or absent does not refuse
    // the entry: it is read as 0, the same value as when no price is typed.
    struct
    {
        const char *texto;
        double qtde;
        const char *codigo;
        double valor;
    } const casos[] = {
        {"7898024005926", 1, "7898024005926", 0},
        {"  3*001 ", 3, "001", 0},
        {"2,5*0012", 2.5, "0012", 0},
        {"0,125*7", 0.125, "7", 0},
        {"2*001=3,50", 2, "001", 3.5},
        {"2*001=abc", 2, "001", 0},
        {"2*001=-1", 2, "001", 0},
        {"2*001=", 2, "001", 0},
    };
    const TConfigEtiqueta semBalanca;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        const TEntradaItem e = InterpretaEntrada(caso.texto, semBalanca);
        EXPECT_DOUBLE_EQ(e.Qtde, caso.qtde);
        EXPECT_EQ(Texto(e.Codigo), caso.codigo);
        EXPECT_DOUBLE_EQ(e.ValorDigitado, caso.valor);
        EXPECT_FALSE(e.Etiqueta);
        EXPECT_EQ(e.ValorEtiqueta, 0);
    }
}

TEST(InterpretaEntrada, RecusaQuantidadeECodigoInvalidos)
{
    // A missing, non-numeric, zero or negative quantity shares one message, while a refused code
    // is quoted in its own. The entry is cut at the first "*", so "2*3*5" has quantity 2 and code
    // "3*5". A lone "," has no "*" and is therefore judged as a code.
    struct
    {
        const char *texto, *erro;
    } const casos[] = {
        {"*5", "QUANTIDADE INVÁLIDA !"},
        {",*5", "QUANTIDADE INVÁLIDA !"},
        {"0*5", "QUANTIDADE INVÁLIDA !"},
        {"-2*5", "QUANTIDADE INVÁLIDA !"},
        {"x*5", "QUANTIDADE INVÁLIDA !"},
        {"1*", "CÓDIGO INVÁLIDO: \"\""},
        {"2*=3", "CÓDIGO INVÁLIDO: \"\""},
        {",", "CÓDIGO INVÁLIDO: \",\""},
        {"abc", "CÓDIGO INVÁLIDO: \"abc\""},
        {"", "CÓDIGO INVÁLIDO: \"\""},
        // "=" only counts after a quantity
        {"001=3", "CÓDIGO INVÁLIDO: \"001=3\""},
        {"2*3*5", "CÓDIGO INVÁLIDO: \"3*5\""},
        {"2*00 1", "CÓDIGO INVÁLIDO: \"00 1\""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(Erro([&] { InterpretaEntrada(caso.texto, TConfigEtiqueta{}); }), caso.erro);
    }
}

TEST(InterpretaEntrada, EtiquetaDeBalanca)
{
    // Only the flag and the mask are set; length, prefix and type keep the initial values of
    // TConfigEtiqueta.
    TConfigEtiqueta preco;
    preco.Ativa = true;
    preco.Padrao = "2CCCCC0TTTTTD";

    // Total price on the label: the quantity stays 1, the code loses its zeros.
    TEntradaItem e = InterpretaEntrada(" 2012340012504 ", preco);
    EXPECT_TRUE(e.Etiqueta);
    EXPECT_EQ(Texto(e.Codigo), "1234");
    EXPECT_EQ(e.Qtde, 1);
    EXPECT_DOUBLE_EQ(e.ValorEtiqueta, 12.5);
    EXPECT_EQ(e.ValorDigitado, 0);

    // Weight on the label: it is the quantity; the code keeps three digits.
    TConfigEtiqueta peso = preco;
    // With Tipo 1 the P run 00102 becomes the quantity 0.102, and the code run 00002 is shortened
    // to "002", not to "2".
    peso.Padrao = "20CCCCCPPPPPD";
    peso.Tipo = 1;
    e = InterpretaEntrada("2000002001027", peso);
    EXPECT_TRUE(e.Etiqueta);
    EXPECT_EQ(Texto(e.Codigo), "002");
    EXPECT_DOUBLE_EQ(e.Qtde, 0.102);
    EXPECT_EQ(e.ValorEtiqueta, 0);

    // Not labels: another length, a quantity, another first digit, reading off.
    struct
    {
        const char *texto;
        double qtde;
        const char *codigo;
        bool ativa;
    } const comuns[] = {
        {"201234001250", 1, "201234001250", true},
        {"2*2012340012504", 2, "2012340012504", true},
        {"7891000315507", 1, "7891000315507", true},
        {"2012340012504", 1, "2012340012504", false},
    };
    for (const auto &caso : comuns) {
        SCOPED_TRACE(caso.texto);
        // Each case works on its own copy, so switching the reading off in one does not carry over
        // to the next.
        TConfigEtiqueta config = preco;
        config.Ativa = caso.ativa;
        e = InterpretaEntrada(caso.texto, config);
        EXPECT_FALSE(e.Etiqueta);
        EXPECT_EQ(e.Qtde, caso.qtde);
        EXPECT_EQ(Texto(e.Codigo), caso.codigo);
    }

    // A label that does not start as the mask does gets its own error type.
    try {
        // The check digit is right, 4 + 3 x 4 = 16 and so 4, which leaves the second position as
        // the only fault: the mask has a fixed 0 there and the label a 1.
        InterpretaEntrada("2100002001024", peso);
        ADD_FAILURE() << "not refused";
    } catch (const EEtiquetaPadrao &erro) {
        EXPECT_EQ(Texto(erro.Mensagem()),
                  "PADRÃO DO CÓDIGO INFORMADO NÃO CORRESPONE AO PADRÃO DA BALANÇA");
    }
    // The decoder's own errors are plain EErro.
    try {
        // Handlers are tried in order, so the EEtiquetaPadrao one stands first to catch a wrong
        // error type before the general handler can accept it.
        InterpretaEntrada("2012340012505", preco);
        ADD_FAILURE() << "not refused";
    } catch (const EEtiquetaPadrao &) {
        ADD_FAILURE() << "a check-digit fault is not a pattern fault";
    } catch (const EErro &erro) {
        EXPECT_EQ(Texto(erro.Mensagem()), "Digito verificador do código EAN13 inválido!");
    }
}

TEST(TValidadorDocumento, CpfECnpj)
{
    // For 529.982.247 the weights 10 to 2 give 295, remainder 9 by 11, so the first digit is 2;
    // the second round gives 347, remainder 6, so 5. Repeated digits such as 111.111.111-11 pass
    // that arithmetic and are refused all the same. In a CNPJ capital letters may stand before the
    // check digits, but not lower case, nor a letter as a check digit. The type follows the
    // length, so thirteen digits still report docCNPJ.
    struct
    {
        const char *documento;
        bool valido;
        TValidadorDocumento::TTipoDocumento tipo;
    } const casos[] = {
        {"111.444.777-35", true, TValidadorDocumento::docCPF},
        {"529.982.247-25", true, TValidadorDocumento::docCPF},
        {"52998224725", true, TValidadorDocumento::docCPF},
        {"529.982.247-24", false, TValidadorDocumento::docCPF},
        {"529.982.247-15", false, TValidadorDocumento::docCPF},
        {"111.111.111-11", false, TValidadorDocumento::docCPF},
        {"000.000.000-00", false, TValidadorDocumento::docCPF},
        {"529 982 247 25", false, TValidadorDocumento::docCNPJ}, // spaces are not ignored
        {"5299822472", false, TValidadorDocumento::docCPF},
        {"", false, TValidadorDocumento::docCPF},
        {"11.222.333/0001-81", true, TValidadorDocumento::docCNPJ},
        {"11222333000181", true, TValidadorDocumento::docCNPJ},
        {"11.222.333/0001-80", false, TValidadorDocumento::docCNPJ},
        {"11.222.333/0001-18", false, TValidadorDocumento::docCNPJ},
        {"12.ABC.345/01DE-35", true, TValidadorDocumento::docCNPJ},
        {"12.abc.345/01de-35", false, TValidadorDocumento::docCNPJ},
        {"12.ABC.345/01DE-3F", false, TValidadorDocumento::docCNPJ},
        {"12.ABC.345/01DE-36", false, TValidadorDocumento::docCNPJ},
        {"00.000.000/0000-00", false, TValidadorDocumento::docCNPJ},
        {"1.222.333/0001-81", false, TValidadorDocumento::docCNPJ},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.documento);
        // Starts as the opposite of the expected type, so the check below passes only if Valida
        // really sets it, for refused documents too.
        TValidadorDocumento::TTipoDocumento tipo = caso.tipo == TValidadorDocumento::docCPF
                                                       ? TValidadorDocumento::docCNPJ
                                                       : TValidadorDocumento::docCPF;
        EXPECT_EQ(TValidadorDocumento::Valida(caso.documento, &tipo), caso.valido);
        EXPECT_EQ(tipo, caso.tipo);
    }
    // Each routine on its own refuses the other's documents.
    EXPECT_FALSE(TValidadorDocumento::ValidaCNPJ("111.444.777-35"));
    EXPECT_FALSE(TValidadorDocumento::ValidaCPF("11.222.333/0001-81"));
    // Dots, slash and dash are removed but spaces stay. This is why "529 982 247 25" counts as
    // fourteen characters above and is taken for a CNPJ.
    EXPECT_EQ(Texto(TValidadorDocumento::Limpa(" 12.ABC.345/01DE-35 ")), " 12ABC34501DE35 ");
}
