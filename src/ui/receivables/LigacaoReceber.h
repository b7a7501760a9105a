#pragma once
// Hands the main menu and the till the windows of the receivables.
class TfrmPrincipal;

void LigaJanelasReceber(TfrmPrincipal &principal);
