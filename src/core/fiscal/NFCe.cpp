#include "core/fiscal/NFCe.h"

#include "core/base/Mensagens.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"

void GravarNFCe(const TNFCe *NFCe)
{
    if (!NFCe)
        return;
    Tdm &modulo = dm();
    try {
        ExecutaSQL(QStringLiteral("INSERT INTO NFC_E (NUMERO_NFC_E, DATA, HORA, STATUS, N_VENDA, "
                                  "ARQUIVO, MENSAGEM, NUMERO_SESSAO, CHAVE, TIPO, SITUACAO, "
                                  "ID_USUARIO, NUMERO_CAIXA, XML) VALUES (:numero, :data, :hora, "
                                  ":status, :n_venda, :arquivo, :mensagem, :sessao, :chave, "
                                  ":tipo, :situacao, :id_usuario, :numero_caixa, :xml)"),
                   {{"numero", NFCe->FNumeroNFCe},
                    {"data", NFCe->FDataEmissao.date()},
                    {"hora", NFCe->FHoraEmissao.time()},
                    {"status", NFCe->FStatus},
                    {"n_venda", NFCe->FNumeroVenda},
                    {"arquivo", NFCe->FArquivo},
                    {"mensagem", NFCe->FMensagem},
                    {"sessao", NFCe->FNumeroSessao},
                    {"chave", NFCe->FChave},
                    {"tipo", QStringLiteral("V")},
                    {"situacao", QStringLiteral("A")},
                    {"id_usuario", modulo.UsuarioLogado.FCodUser},
                    {"numero_caixa", modulo.NumeroCaixa()},
                    {"xml", QString::fromUtf8(NFCe->FXml)}});
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GRAVAR SAT"),
                            TextoMotivo(TextoErro(e)));
    }
}
