#pragma once
// A stored sale cancelled: the sale, its lines, payments, instalments, the
// instalments' payments and cash rows marked, and, when it had a fiscal
// document, that document's row marked cancelled. Each in one transaction.
#include <QSqlDatabase>
#include <QString>

// The sale-cancellation updates of `numeroVenda` on `banco`, inside its open
// transaction, authorised by supervisor `admin`. Raises EErroBanco.
void MarcaVendaCancelada(QSqlDatabase banco, const QString &numeroVenda, const QString &admin);

// A sale stored without a fiscal document, cancelled: one transaction, rolled
// back on any error (raised as EErroBanco).
void CancelarVendaSemCupom(const QString &numeroVenda, const QString &admin);

// The device accepted the cancellation (document `numeroCancelamento`) of the
// sale document `numeroCancelado` / `chaveCancelada`: its row marked cancelled
// and the sale cancelled, in one transaction rolled back on any error (raised).
void RegistraVendaCancelada(const QString &numeroVenda, const QString &numeroCancelado,
                            const QString &chaveCancelada, const QString &numeroCancelamento,
                            const QString &admin);
