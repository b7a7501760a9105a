#!/usr/bin/env python3
"""Reads a message (.eml) with Python's email package and prints, as JSON,
what the tests compare: the decoded headers, the body, the attachments (their
bytes in base64) and every defect the parser found."""
import base64
import email
import json
import sys
from email import policy


def enderecos(mensagem, campo):
    cabecalho = mensagem[campo]
    if cabecalho is None:
        return []
    return [{"nome": a.display_name, "endereco": a.addr_spec} for a in cabecalho.addresses]


def main():
    with open(sys.argv[1], "rb") as f:
        bruto = f.read()
    mensagem = email.message_from_bytes(bruto, policy=policy.default)
    defeitos = [repr(d) for parte in mensagem.walk() for d in parte.defects]
    corpo = mensagem.get_body(preferencelist=("plain", "html"))
    anexos = []
    for parte in mensagem.iter_attachments():
        anexos.append({
            "nome": parte.get_filename(),
            "tipo": parte.get_content_type(),
            "codificacao": parte["Content-Transfer-Encoding"],
            "dados": base64.b64encode(parte.get_payload(decode=True)).decode("ascii"),
        })
    data = mensagem["Date"]
    print(json.dumps({
        "assunto": str(mensagem["Subject"]),
        "de": enderecos(mensagem, "From"),
        "responder": enderecos(mensagem, "Reply-To"),
        "para": enderecos(mensagem, "To"),
        "copias": enderecos(mensagem, "Cc"),
        "data": bool(data and data.datetime and data.datetime.tzinfo),
        "id": str(mensagem["Message-ID"] or ""),
        "so_ascii": all(b < 128 for b in bruto),
        "corpo": corpo.get_content() if corpo is not None else None,
        "tipo_corpo": corpo.get_content_type() if corpo is not None else None,
        "charset": corpo.get_content_charset() if corpo is not None else None,
        "anexos": anexos,
        "defeitos": defeitos,
    }))


if __name__ == "__main__":
    main()
