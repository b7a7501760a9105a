#pragma once
// Hands the main menu the fiscal subsystem's start-up check.
class TfrmPrincipal;

void LigaJanelasFiscal(TfrmPrincipal &principal);
