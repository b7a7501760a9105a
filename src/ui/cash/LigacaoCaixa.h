#pragma once
// Hands the main menu and the till the windows of the cash register.
class TfrmPrincipal;

void LigaJanelasCaixa(TfrmPrincipal &principal);
