#pragma once
// The till screen: one entry field for codes, scanner and scale labels, the
// running receipt, the totals, and every sale function on a function key.
//
// The sale belongs to the screen's sale session (core); the screen turns keys
// into calls of the session and draws what the session tells it. The item
// dialogs and the payment screen get the session from the screen when it opens
// them. The receipt view is the screen half of the printing object, another
// observer of the session.
#include "core/cash/MovimentoCaixa.h"
#include "core/sale/SessaoVenda.h"
#include "ui/base/TFormBase.h"

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class TImpressao;

class TfrmPDV;

// Windows of other subsystems the till opens. Each is set by the subsystem that
// brings it; an unset one does nothing. The lookups get the till they work for
// (null when opened without one, e.g. from the main menu: nothing is picked).
struct TGanchosPDV
{
    std::function<void(TfrmPDV *, const QString &)> AbrirProcuraProduto; // product lookup, with its starting text
    std::function<void(TfrmPDV *)> AbrirProcuraCliente;        // customer lookup (F11, the payment screen's F1)
    std::function<void(TfrmPDV &)> AbrirPreVenda;              // pre-sale search (F9)
    std::function<void()> AbrirParcela;                       // instalment settlement (F10)
    std::function<void(const TTVenda &)> EmitirCupomFiscal;   // fiscal issuing window ("ENVIAR"), for the sale just stored
    std::function<void()> AbrirFechamentoCaixa;               // cash register window
    std::function<void()> AbrirSuprimento;                    // cash supply and withdrawal
    std::function<void()> AbrirConsultaVendas;                // finished-sale console
    std::function<void()> AbrirConfiguracao;                  // settings window
};

// The scale as the till uses it. The peripherals set these; unset, the scale is
// never read. LePeso raises EErro on a failed reading; a weight read arrives
// through TfrmPDV::PesoRecebido.
struct TBalancaPDV
{
    std::function<bool()> AjustaBalanca;
    std::function<void(int timeoutMs)> LePeso;
};

class TfrmPDV : public TFormBase, private TObservadorVenda, private TObservadorMovimentoCaixa
{
    Q_OBJECT

public:
    explicit TfrmPDV(QWidget *parent = nullptr);
    ~TfrmPDV() override;

    static TGanchosPDV &Ganchos();
    static TBalancaPDV &Balanca();

    // The weight event: a weight read from the scale. Above BALANCA/PESO_MINIMO
    // and different from the last one taken, it goes into the open quantity
    // dialog, else into the entry field of the till screen as "##0.000*".
    static void PesoRecebido(double peso);

    // The session of this till: the open sale and everything done to it.
    TSessaoVenda &Sessao() { return *FSessao; }

    void NovaVenda();
    void CarregarItem(const QString &TextoDigitado);
    void CancelarItem();
    // Asks and cancels the open sale.
    void CancelarVenda();
    void AtualizaControlesCaixa();
    void LimpaCampos() override;
    void ConfiguraTela() override;
    // Blocks the till when today's register is not open; false then.
    bool VerificaAberturaCaixa();
    // Applies the scale settings (at creation and after the settings window).
    void AplicaConfiguracaoBalanca();
    // Shows the last active line and the sale total (fields emptied without one).
    void MostraUltimoItem(const QString &formato = QStringLiteral("##,##0.00"),
                          int limiteDescricao = 25);
    // Shows a line just loaded from a pre-sale: the description's first 25
    // characters, "quantity x unit price" in the unit-price field, the line and
    // sale totals as "##0.00".
    void MostraItemPreVenda(const TItemVenda &item);

    // Line operations behind the keys (the supervisor window and the item
    // dialogs call the same).
    void DescontoAcrescimoItem(); // F3
    void EditarValor();           // F12
    void CapturaPeso();           // F8 and the weight timer
    void AbreGaveta();            // Ctrl+G

    // Settling and storing the current sale (F5): the payment screen, then the
    // session stores it (TSessaoVenda::Gravar) with the fiscal issuing of
    // Ganchos().EmitirCupomFiscal, and the till shows the change. A failed
    // storage keeps the sale open and raises EErro.
    void FinalizarVenda();

    std::unique_ptr<TImpressao> FImpressao; // the receipt view
    QString FPesquisa;

    QLineEdit *edtConsulta = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtQtde = nullptr;
    QLineEdit *edtValor_Unitario = nullptr;
    QLineEdit *edtSub_total = nullptr;
    QLineEdit *edtTotal = nullptr;
    QLineEdit *edtStatus = nullptr;
    QLineEdit *edtNumeroVenda = nullptr;
    QLineEdit *edtNumeroCaixa = nullptr;
    QLineEdit *edtOperador = nullptr;
    QLabel *pnNomeCliente = nullptr;
    QLabel *pnlVendedor = nullptr;
    QLabel *lblTroco = nullptr;
    QLabel *lblTitulo = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *lbl5 = nullptr;
    QTextEdit *redtItem = nullptr;
    QTimer *tmrPeso = nullptr;

    QAction *actIniciarVenda = nullptr;
    QAction *actIncluirProduto = nullptr;
    QAction *actCancelarItem = nullptr;
    QAction *actDescontoAcrescimoItem = nullptr;
    QAction *actCancelarVenda = nullptr;
    QAction *actFinalizarVenda = nullptr;
    QAction *actMenuAuxiliar = nullptr;
    QAction *actCapturaPeso = nullptr;
    QAction *actCarregarPreVenda = nullptr;
    QAction *actParcela = nullptr;
    QAction *actCliente = nullptr;
    QAction *actEditarValor = nullptr;
    QAction *actAbreGaveta = nullptr;
    QAction *actFechar = nullptr;
    // Run from the auxiliary menu.
    QAction *actFechamentoCaixa = nullptr;
    QAction *actSuprimento = nullptr;
    QAction *actConsultarVendas = nullptr;
    QAction *actConsultarEstoque = nullptr;
    QAction *actConfiguracaoPDV = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    // What the session tells: the fields follow the sale.
    void VendaIniciada(const TTVenda &venda) override;
    void ItemAdicionado(const TTVenda &venda, const TItemVenda &item) override;
    void PrecoItemAlterado(const TTVenda &venda, const TItemVenda &item) override;
    void ItemCancelado(const TTVenda &venda, int indice, const TItemVenda &item) override;
    void ItemModificado(const TTVenda &venda, int indice, bool desconto, double valor) override;
    void VendaEncerrada(const TTVenda &venda) override;
    void VendaCancelada(const QString &numero) override;
    void EstadoAlterado(TStatusPDV status) override;
    void ClienteDefinido(const TTVenda &venda) override;
    // A cash movement made while the till is on screen.
    void MovimentoRegistrado(const QString &titulo, const QString &valor,
                             const QString &responsavel, const QString &especie,
                             const QString &observacao) override;

    TTVenda &Venda() { return FSessao->Venda(); }
    void Dispara(QAction *acao);
    bool TeclaConsulta(QKeyEvent *evento);
    bool TeclaValorUnitario(QKeyEvent *evento);
    // Enter in the entry field.
    void ProcessaEntrada();
    void ConfirmaValorUnitario();
    void FechaValorUnitario();
    void VoltaParaEntrada();
    bool PodeFechar();
    // Frees a blocked till once today's register was opened.
    void LiberaSeCaixaAberto();
    bool Acesso(const QString &janela);

    void IncluirProduto();
    void CancelarVendaComAutorizacao();
    void FinalizarVendaTecla();
    void MenuAuxiliar();
    void CarregarPreVenda();
    void Parcela();
    void Cliente();
    void Fechar();
    void FechamentoCaixa();
    void Suprimento();
    void ConsultarVendas();
    void ConsultarEstoque();
    void ConfiguracaoPDV();

    std::unique_ptr<TSessaoVenda> FSessao;
    bool m_mostrada = false;
    bool m_confirmandoValor = false;
};
