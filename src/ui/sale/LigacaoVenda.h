#pragma once
// Hands the main menu the windows of the sale subsystem.
class TfrmPrincipal;

void LigaJanelasVenda(TfrmPrincipal &principal);
