/*
 * Mails a sale's fiscal document to the customer and waits for the outcome. EnviarCupomPorEmail
 * checks the mail settings, loads the document into the emissor, writes the XML and PDF, fills the
 * shared mail component and sends in the background while a local event loop runs. Each step
 * depends on the one before it, and a failure raises an exception that ends the sequence.
 */
#include "core/fiscal/EmailCupomCliente.h"

#include "core/base/PastaPrograma.h"
#include "core/config/ConfigRegistros.h"
#include "core/data/Tdm.h"
#include "core/fiscal/AcoesVendaFinalizada.h"
#include "core/fiscal/EmissorFiscal.h"
#include "core/fiscal/VendasFinalizadas.h"
#include "core/net/ComponenteEmail.h"
#include "devices/base/Erro.h"

#include <QDir>
#include <QEventLoop>
#include <QSaveFile>

QString CorpoEmailCupom(const QString &numeroCupom, const QString &chave, const QString &empresa)
{
    return QStringLiteral("Olá, \r\n\r\n")
           + QStringLiteral("Segue em anexo XML e PDF do Cupom Fiscal SAT: \r\n\r\n")
           + QStringLiteral("Cupom Fiscal nº: ") + numeroCupom + QStringLiteral("\r\n")
           + QStringLiteral("Chave de Acesso nº: ") + chave + QStringLiteral("\r\n\r\n")
           + QStringLiteral("Atenciosamente,\r\n") + empresa;
}

QString TextoEmailCupomEnviado(const QString &destinatario, const QString &numeroCupom,
                               const QString &chave)
{
    return QStringLiteral("FOI ENVIADO UM E-MAIL CONTENDO XML E O PDF DO CUPOM FISCAL.\r\n\r\n")
           + QStringLiteral("E-MAIL DO DESTINATÁRIO: ") + destinatario + QStringLiteral("\r\n")
           + QStringLiteral("CUPOM FISCAL Nº: ") + numeroCupom + QStringLiteral("\r\n")
           + QStringLiteral("CHAVE DE ACESSO Nº: ") + chave;
}

namespace {

void GravaArquivo(const QString &caminho, const QByteArray &dados)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an earlier file with that name intact.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size()
        || !arquivo.commit())
        throw EErro(QStringLiteral("Não foi possível gravar %1: %2")
                        .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
}

} // namespace

TArquivosEmailCupom EnviarCupomPorEmail(const TVendaFinalizada &venda, const QString &destinatario,
                                        TEmissorFiscal &emissor)
{
    Tdm &modulo = dm();
    if (!modulo.ConfigEmail || modulo.ConfigEmail->FSMTP.trimmed().isEmpty())
        throw EErro(QStringLiteral("O servidor de e-mail não está configurado."));
    const TConfigEmail &config = *modulo.ConfigEmail;
    const QString empresa = modulo.ConfigEmpresa ? modulo.ConfigEmpresa->FRazaoSocial : QString();

    // The files first: nothing goes out without both attachments.
    emissor.Ajusta();
    // Must come before the two files are written: DocumentoCarregado and ExtratoPdf both work on
    // the document loaded here.
    CarregaDocumentoVendaFinalizada(venda, emissor);
    const QString chave = venda.CHAVE;
    const QDir pasta(PastaPrograma());
    // The names depend only on the key, so sending the same document again reuses both paths.
    TArquivosEmailCupom arquivos{pasta.filePath(chave + QStringLiteral(".xml")),
                                 pasta.filePath(chave + QStringLiteral(".pdf"))};
    GravaArquivo(arquivos.Xml, emissor.DocumentoCarregado());
    emissor.ExtratoPdf(efCompleto, arquivos.Pdf);

    TComponenteEmail &email = *modulo.ComponenteEmail;
    // The component belongs to the data module and outlives this call, so it is cleared before the
    // new message is filled in.
    email.Limpar();
    email.Servidor = TComponenteEmail::ServidorDaConfiguracao(config);
    TMensagemEmail &m = email.Mensagem;
    m.Remetente = config.FUsuario;
    m.NomeRemetente = empresa;
    m.ResponderPara = config.FEmailRementente;
    m.Destinatarios = {destinatario};
    m.Assunto = QStringLiteral("CUPOM FISCAL SAT - ") + empresa;
    m.Corpo = CorpoEmailCupom(venda.NUMERO_NFC_E, chave, empresa);
    m.HTML = false;
    m.Anexos = {arquivos.Xml, arquivos.Pdf};

    // The send runs on the component's thread; the windows keep painting.
    QEventLoop espera;
    bool sucesso = false;
    QString erro;
    // Connected before the send starts, so the result cannot be missed. With espera as context the
    // lambda runs on this thread, where changing the locals is sound; a result emitted on the
    // sending thread waits in the queue until exec runs.
    const QMetaObject::Connection ligacao = QObject::connect(
        &email, &TComponenteEmail::Concluido, &espera, [&](bool ok, const QString &texto) {
            sucesso = ok;
            erro = texto;
            espera.quit();
        });
    email.EnviarEmSegundoPlano();
    espera.exec();
    // The lambda holds references to locals of this call, so the link to the longer-lived
    // component is cut before they go away.
    QObject::disconnect(ligacao);
    // A failed send raises the component's text as the reason; the two files already written
    // remain in the program folder.
    if (!sucesso)
        throw EErro(erro);
    return arquivos;
}
