#!/usr/bin/env bash
# Screenshots of the till's windows under Xvfb, to look at after changing them:
# the splash, the login, the main window, one message of each kind and the wait
# window, and the till with a sale rung up. Usage: tools/capturas-tela.sh [build folder] [output folder]
#   (defaults: build/release, capturas/). Needs a build (./pdv build) and the
#   packages that ./pdv installs (xvfb, xdotool, imagemagick).
set -euo pipefail
RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$RAIZ/build/release}" && pwd)"
SAIDA="${2:-$RAIZ/capturas}"
mkdir -p "$SAIDA"
SAIDA="$(cd "$SAIDA" && pwd)"
PDV="$BUILD/pdv"
VITRINE="$BUILD/tests/vitrine_mensagens"
TRIBUTACAO="$BUILD/tests/vitrine_tributacao"
FISCAL="$BUILD/tests/vitrine_fiscal"
[ -x "$PDV" ] && [ -x "$VITRINE" ] && [ -x "$TRIBUTACAO" ] && [ -x "$FISCAL" ] || { echo "compile antes: ./pdv build" >&2; exit 1; }

TEMP="$(mktemp -d)"
TELA=":$(( 70 + $$ % 20 ))"
# -noreset: without it the server starts over whenever its last client leaves,
# and a program connecting in that moment is refused.
Xvfb "$TELA" -screen 0 1366x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
PIDS=()
encerrar() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$TEMP"
}
trap encerrar EXIT
export DISPLAY="$TELA" XDG_RUNTIME_DIR="$TEMP/run" DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
sleep 1

foto() { import -window root "$SAIDA/$1.png"; echo "$SAIDA/$1.png"; }
espera_janela() { # name pattern, seconds
  local fim=$(( SECONDS + $2 ))
  while [ $SECONDS -lt $fim ]; do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "janela '$1' não apareceu" >&2; return 1
}

# A demo shop with the cash register opened today, so the main window opens
# without asking for the float.
PASTA="$TEMP/pdv"; mkdir -p "$PASTA"
PDV_PASTA="$PASTA" "$PDV" --criar-banco "$PASTA/PDV.FDB" --demo >/dev/null
cp "$RAIZ/db/demo/TabelaIBPT.csv" "$PASTA/"
printf '[Conexao]\nHostname=\nDatabase=%s\nuser_name=SYSDBA\n[GERAL]\nATIVA_CREDIARIO=1\nVALOR_JUROS_POR_DIA=0,35\n' \
  "$PASTA/PDV.FDB" > "$PASTA/String_Conexao.ini"
# The register opened today, and a store-credit sale of MÁRCIA (1004) in three
# instalments, the first a week late, for the receivables windows. The sale is
# dated last year, so the till still shows the first-sale-of-the-year notice.
cat > "$TEMP/abertura.sql" <<'SQL'
EXECUTE PROCEDURE SP_CAIXA(100, 'S/N', 'ABERTURA', 'JOSÉ CARLOS PEREIRA', '', 1, 'DINHEIRO');
INSERT INTO VENDA (N_VENDA, COD_CLI, DATA_VENDA, VAL_TOTAL, SUB_TOTAL, CREDITO_LOJA) VALUES ('1100900', '1004', CAST((EXTRACT(YEAR FROM CURRENT_DATE) - 1) || '-12-20' AS DATE), 89.70, 89.70, 89.70);
INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, DATA_VENCIMENTO, COD_CLIENTE, EAN13) VALUES ('1100900', '11269', 1, 3, 29.90, CURRENT_DATE - 7, '1004', '1000000112690');
INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, DATA_VENCIMENTO, COD_CLIENTE, EAN13) VALUES ('1100900', '21269', 2, 3, 29.90, CURRENT_DATE + 23, '1004', '1000000212693');
INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, DATA_VENCIMENTO, COD_CLIENTE, EAN13) VALUES ('1100900', '31269', 3, 3, 29.90, CURRENT_DATE + 53, '1004', '1000000312696');
COMMIT;
SQL
isql-fb -user SYSDBA -ch UTF8 -q -i "$TEMP/abertura.sql" "$PASTA/PDV.FDB"

PDV_PASTA="$PASTA" "$PDV" >/dev/null 2>&1 &
PDV_PID=$!
PIDS+=($PDV_PID)
espera_janela '^PDV$' 30
sleep 1.2
foto 1-splash
espera_janela '^Login :- PDV$' 60
sleep 0.5
foto 2-login
xdotool type --delay 40 'ADMIN'; xdotool key Return
xdotool key Down; xdotool key Return
xdotool type --delay 40 'admin123'
foto 3-login-preenchido
xdotool key Return
espera_janela 'Versão' 30
sleep 1
foto 4-principal
xdotool search --onlyvisible --name 'Versão' windowfocus --sync
xdotool key F10
espera_janela '^Suporte$' 10
sleep 0.5
foto 5-suporte
xdotool key Escape
sleep 0.5

# The till: a sale rung up by typed keys, as a scanner and the operator type.
xdotool search --onlyvisible --name 'Versão' windowfocus --sync
xdotool key F1
espera_janela ' : PDV$' 15
sleep 3 # the printer check window comes and goes
for entrada in '3*7898024005926' '002' '2,5*7898024006336' '7896005014318' '4*105' '1,25*200'; do
  xdotool type --delay 30 "$entrada"; xdotool key Return; sleep 0.3
  if [ "$entrada" = '3*7898024005926' ]; then
    sleep 0.5; foto 5a-pdv-primeira-venda-do-ano
    xdotool key Escape; sleep 0.5 # the demo shop has no sale yet: the new-year notice
  fi
done
foto 5b-pdv-venda
xdotool key Delete
sleep 0.8
xdotool type --delay 30 '2'; xdotool key Return
sleep 0.8
xdotool key Return # "Sim" to cancelling the line
sleep 0.8
foto 5c-pdv-item-cancelado
xdotool key F4
sleep 0.8
xdotool key Return # "Sim" to cancelling the sale
sleep 0.8
# The product lookup, opened by a letter typed at the free till.
xdotool type --delay 30 'a'
espera_janela 'Pesquisa de Estoque' 10
sleep 0.5
xdotool type --delay 30 'rroz'
sleep 0.8
foto 5d-pesquisa-estoque
xdotool key Escape
sleep 0.5
# The customer lookup (F11), its quick registration (F4), the pre-sale search (F9).
xdotool key F11
espera_janela 'Pesquisa de Clientes' 10
sleep 0.8
foto 5e-pesquisa-clientes
xdotool key F4
espera_janela 'Cadastro de Cliente' 10
sleep 0.8
foto 5f-cadastro-cliente
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key F9
espera_janela 'Pesquisa Pré Venda' 10
sleep 0.8
foto 5g-pesquisa-pre-venda
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
# The receivables (F7 on the main menu): the first instalment marked, then the
# payment dialog with the late interest.
xdotool search --onlyvisible --name 'Versão' windowfocus --sync
xdotool key F7
espera_janela 'Pagamento de Parcelas' 10
sleep 0.8
xdotool key Down space
sleep 0.5
foto 5h-contas-receber
xdotool key F5
espera_janela 'Quitação de Parcela' 10
sleep 0.8
foto 5i-quitacao-parcela
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5

for tipo in erro sucesso aviso informacao pergunta espera; do
  "$VITRINE" "$tipo" &
  p=$!
  PIDS+=($p)
  if [ "$tipo" = espera ]; then sleep 1.5; else espera_janela '::: MENSAGEM DO SISTEMA :::' 10; sleep 0.5; fi
  foto "6-mensagem-$tipo"
  kill "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
done

# The showcases open the database themselves: the till lets go of it first
# (the embedded engine keeps a database to one process).
kill -KILL "$PDV_PID" 2>/dev/null || true
wait "$PDV_PID" 2>/dev/null || true

# The tax-data windows on the demo shop's code tables. The showcases that open
# the database do not end on a plain TERM, so they are killed outright.
for janela in 'cfop:' 'ncm:CERVEJA' 'cest:' 'correcao:'; do
  nome="${janela%%:*}"; texto="${janela#*:}"
  PDV_PASTA="$PASTA" "$TRIBUTACAO" "$nome" "$texto" &
  p=$!
  PIDS+=($p)
  espera_janela 'Formulário :' 15
  sleep 0.8
  foto "7-tributacao-$nome"
  kill -KILL "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
done

# The issuing window sending a sale's CF-e to the demo's SAT emulator.
ln -sfn "$BUILD/libsatemulador.so" "$PASTA/libsatemulador.so"
PDV_PASTA="$PASTA" "$FISCAL" &
p=$!
PIDS+=($p)
espera_janela '^NFC-e$' 20
sleep 5
foto "8-emissao-cfe"
wait "$p" 2>/dev/null || true

# The finished-sale console on that sale, and its extrato as a report.
PDV_PASTA="$PASTA" "$FISCAL" --console &
p=$!
PIDS+=($p)
espera_janela 'Consultar Vendas' 20
sleep 1
foto "9-consulta-vendas"
xdotool key F3
espera_janela '^Visualizar' 20
sleep 1.5
foto "9-consulta-vendas-extrato"
kill -KILL "$p" 2>/dev/null || true
wait "$p" 2>/dev/null || true
