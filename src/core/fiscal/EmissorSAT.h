#pragma once
// The fiscal documents as CF-e through the SAT device: the data module's SAT
// component, configured from the settings before every use.
#include "core/fiscal/EmissorFiscal.h"

class TComponenteSAT;

class TEmissorSAT : public TEmissorFiscal
{
public:
    // The data module's component.
    TEmissorSAT();
    explicit TEmissorSAT(TComponenteSAT &sat) : m_sat(sat) {}

    void Ajusta() override;
    TRespostaFiscal Consulta() override;
    TResultadoDocumento MontaVenda(const TVendaFiscal &venda,
                                   const TAmbienteDocumento &ambiente) override;
    int ReservaSessao() override;
    TRespostaFiscal EnviaVenda() override;
    QString GuardaParaEnvio() override;
    void CarregaDocumento(const QString &arquivo, const QByteArray &xml) override;
    QString ChaveCarregada() const override;
    QDateTime EmissaoDocumento(const QByteArray &xml) override;
    QDateTime Relogio() override;
    TRespostaFiscal CancelaDocumento() override;
    TRespostaFiscal TesteFimAFim() override;
    void Imprime(TExtratoFiscal tipo, bool codigoEan) override;
    void VisualizaExtrato(TExtratoFiscal tipo) override;
    void ExtratoPdf(TExtratoFiscal tipo, const QString &arquivo) override;
    QByteArray DocumentoCarregado() const override;
    std::optional<TRespostaFiscal> RespostaDaSessao(int sessao) override;
    std::vector<TDocumentoGuardado> DocumentosGuardados(const QDate &mes,
                                                        const QSet<QString> &conhecidos) override;

private:
    TComponenteSAT &m_sat;
};

// The sale number a CF-e was issued for, read from its additional information
// ("Venda Número: ..."); empty when it carries none.
QString NumeroVendaDoCFe(const QString &infCpl);
