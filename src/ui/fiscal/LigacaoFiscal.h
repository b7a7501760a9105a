#pragma once
// Hands the other subsystems the fiscal windows: the main menu's start-up
// checks (reconciliation with the device, days without sending) and the
// issuing window the till opens after storing a sale, and the main menu's
// consultation of the device's batches at the tax authority.
class TfrmPrincipal;

void LigaJanelasFiscal(TfrmPrincipal &principal);
