#pragma once
// The rules of the window that asks the tax authority how the SAT device's
// CF-e batches were processed (TfrmConsLoteCupom): its settings, the fields it
// requires, the consultation it sends and the tree it draws from the answer.
#include "core/net/SATWebService.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the authority says of an accepted CF-e.
inline constexpr char kSituacaoProcessadoComSucesso[] = "Processado com Sucesso";

// The three values the window keeps in the settings file (the key protected).
struct TConfigConsLoteCupom
{
    QString VersaoLayout;
    QString ChaveSeguranca;
    QString NumeroSerie; // as typed
};
// Raise EErro when the key cannot be read or protected.
TConfigConsLoteCupom LeConfigConsLoteCupom();
void GravaConfigConsLoteCupom(const TConfigConsLoteCupom &config);

// The first required field left empty (blanks do not count). An empty serial
// number sends the operator to the security key, as the window always did.
enum class TCampoConsLoteCupom {
    Nenhum,
    VersaoLayout,
    ChaveSeguranca
};
TCampoConsLoteCupom CampoFaltando(const TConfigConsLoteCupom &config);

// The serial number as typed, read as a whole number: anything else is 0.
int LeNumeroSerie(const QString &texto);

// Sets the consultation up for the days `inicial` to `final` (from the start
// of the first to the last second of the last), with the service's address,
// time limit and trusted certificates from the settings file.
void PreparaConsultaLotes(TSATWebService &servico, const TConfigConsLoteCupom &config,
                          const QDate &inicial, const QDate &final);

// One CF-e as a node of the tree: "<nCupom> - <Situacao>" and its lines.
struct TNoCupom
{
    QString Texto;
    bool Aceito = false;  // Situacao is "Processado com Sucesso"
    QStringList Detalhes; // "Lote= …", "Data / Hora Envio do Lote= …", …
};

// One node for every CF-e of every batch, in the order NoAntes gives.
QList<TNoCupom> NosDosCupons(const TRetornoConsultaLotes &retorno);
// Ascending by the number before the first "-", compared as integers ("9 - …"
// before "10 - …"); a node without a number counts as 0.
bool NoAntes(const QString &a, const QString &b);
// Whether a node is drawn as accepted: its text after the first "-" is
// " Processado com Sucesso".
bool NoProcessadoComSucesso(const QString &texto);

// The counter under the tree: "Total de Cupons no Período: N"; empty when the
// answer has no batch.
QString TextoTotalCupons(const TRetornoConsultaLotes &retorno);
