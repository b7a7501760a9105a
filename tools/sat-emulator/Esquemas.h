// Schemas of the documents the commercial application sends to the device:
// the sale data (layouts 0.07 and 0.08) and the cancellation data. Only the
// fields the application originates are declared; anything the device adds
// itself (Id, versao, tpAmb, xNome of the issuer, computed values) is refused.
#pragma once

namespace satemulador {

// Shared types, spliced into both schemas at @@TIPOS@@; the ide group is the
// same in both documents.
inline constexpr const char *TiposSimples = R"XSD(
  <xs:simpleType name="TString">
    <xs:restriction base="xs:string">
      <xs:pattern value="[&#x21;-&#xFF;]([&#x20;-&#xFF;]*[&#x21;-&#xFF;])?"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="TCnpj"><xs:restriction base="xs:string"><xs:pattern value="[0-9]{14}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TCpf"><xs:restriction base="xs:string"><xs:pattern value="[0-9]{11}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TSignAC"><xs:restriction base="TString"><xs:minLength value="1"/><xs:maxLength value="344"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TCaixa"><xs:restriction base="xs:string"><xs:pattern value="[0-9]{3}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TDec_1302"><xs:restriction base="xs:string"><xs:pattern value="0|0\.[0-9]{2}|[1-9][0-9]{0,12}(\.[0-9]{2})?"/></xs:restriction></xs:simpleType>
  <xs:complexType name="TIde"><xs:sequence>
    <xs:element name="CNPJ" type="TCnpj"/>
    <xs:element name="signAC" type="TSignAC"/>
    <xs:element name="numeroCaixa" type="TCaixa"/>
  </xs:sequence></xs:complexType>
)XSD";

// Template, not a finished schema: @@TIPOS@@, @@PIS@@, @@COFINS@@, @@BASE_PIS@@ and
// @@BASE_COFINS@@ must be replaced before parsing, since loose text is not allowed between schema
// declarations. Groups are xs:sequence, so child order counts as much as presence. Patterns match
// the whole value and fix the decimals: TDec_1302 takes "10" and "10.50" but refuses "10.5", while
// TDec_1104 (qCom) takes "1.5". TDec_0104 holds a fraction, so 1.65% is sent as "0.0165" and
// "1.65" is refused. TString demands a non-blank first and last character, so TTexto refuses empty
// text without a minLength.
inline constexpr const char *EsquemaVenda = R"XSD(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
@@TIPOS@@
  <xs:simpleType name="TDec_1104"><xs:restriction base="xs:string"><xs:pattern value="0|0\.[0-9]{1,4}|[1-9][0-9]{0,10}(\.[0-9]{1,4})?"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TDec_1204"><xs:restriction base="xs:string"><xs:pattern value="0|0\.[0-9]{1,4}|[1-9][0-9]{0,11}(\.[0-9]{1,4})?"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TDec_0903"><xs:restriction base="xs:string"><xs:pattern value="0|0\.[0-9]{2,3}|[1-9][0-9]{0,8}(\.[0-9]{2,3})?"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TDec_0302"><xs:restriction base="xs:string"><xs:pattern value="0|0\.[0-9]{2}|[1-9][0-9]{0,2}(\.[0-9]{2})?|[0-9]{3}\.[0-9]{2}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TDec_0104"><xs:restriction base="xs:string"><xs:pattern value="0|1|[01]\.[0-9]{4}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TOrig"><xs:restriction base="xs:string"><xs:pattern value="[0-8]"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TTexto"><xs:restriction base="TString"><xs:maxLength value="60"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TTexto2a60"><xs:restriction base="TString"><xs:minLength value="2"/><xs:maxLength value="60"/></xs:restriction></xs:simpleType>

  <xs:element name="CFe">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="infCFe">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="ide" type="TIde"/>
              <xs:element name="emit">
                <xs:complexType><xs:sequence>
                  <xs:element name="CNPJ" type="TCnpj"/>
                  <xs:element name="IE"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2,12}"/></xs:restriction></xs:simpleType></xs:element>
                  <xs:element name="IM" minOccurs="0"><xs:simpleType><xs:restriction base="TString"><xs:maxLength value="15"/></xs:restriction></xs:simpleType></xs:element>
                  <xs:element name="cRegTribISSQN" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[1-5]"/></xs:restriction></xs:simpleType></xs:element>
                  <xs:element name="indRatISSQN"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="S|N"/></xs:restriction></xs:simpleType></xs:element>
                </xs:sequence></xs:complexType>
              </xs:element>
              <xs:element name="dest">
                <xs:complexType><xs:sequence>
                  <xs:choice minOccurs="0">
                    <xs:element name="CNPJ" type="TCnpj"/>
                    <xs:element name="CPF" type="TCpf"/>
                  </xs:choice>
                  <xs:element name="xNome" type="TTexto2a60" minOccurs="0"/>
                </xs:sequence></xs:complexType>
              </xs:element>
              <xs:element name="entrega" minOccurs="0">
                <xs:complexType><xs:sequence>
                  <xs:element name="xLgr" type="TTexto2a60"/>
                  <xs:element name="nro" type="TTexto"/>
                  <xs:element name="xCpl" type="TTexto" minOccurs="0"/>
                  <xs:element name="xBairro" type="TTexto"/>
                  <xs:element name="xMun" type="TTexto2a60"/>
                  <xs:element name="UF"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[A-Z]{2}"/></xs:restriction></xs:simpleType></xs:element>
                </xs:sequence></xs:complexType>
              </xs:element>
              <xs:element name="det" maxOccurs="500">
                <xs:complexType>
                  <xs:sequence>
                    <xs:element name="prod">
                      <xs:complexType><xs:sequence>
                        <xs:element name="cProd" type="TTexto"/>
                        <xs:element name="cEAN" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{8}|[0-9]{12,14}"/></xs:restriction></xs:simpleType></xs:element>
                        <xs:element name="xProd"><xs:simpleType><xs:restriction base="TString"><xs:maxLength value="120"/></xs:restriction></xs:simpleType></xs:element>
                        <xs:element name="NCM" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2}|[0-9]{8}"/></xs:restriction></xs:simpleType></xs:element>
                        <xs:element name="CEST" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{7}"/></xs:restriction></xs:simpleType></xs:element>
                        <xs:element name="CFOP"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[1-7][0-9]{3}"/></xs:restriction></xs:simpleType></xs:element>
                        <xs:element name="uCom"><xs:simpleType><xs:restriction base="TString"><xs:maxLength value="6"/></xs:restriction></xs:simpleType></xs:element>
                        <xs:element name="qCom" type="TDec_1104"/>
                        <xs:element name="vUnCom" type="TDec_0903"/>
                        <xs:element name="indRegra"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="A|T"/></xs:restriction></xs:simpleType></xs:element>
                        <xs:choice minOccurs="0">
                          <xs:element name="vDesc" type="TDec_1302"/>
                          <xs:element name="vOutro" type="TDec_1302"/>
                        </xs:choice>
                        <xs:element name="obsFiscoDet" minOccurs="0" maxOccurs="10">
                          <xs:complexType>
                            <xs:sequence><xs:element name="xTextoDet" type="TTexto"/></xs:sequence>
                            <xs:attribute name="xCampoDet" use="required"><xs:simpleType><xs:restriction base="TString"><xs:maxLength value="20"/></xs:restriction></xs:simpleType></xs:attribute>
                          </xs:complexType>
                        </xs:element>
                      </xs:sequence></xs:complexType>
                    </xs:element>
                    <xs:element name="imposto">
                      <xs:complexType><xs:sequence>
                        <xs:element name="vItem12741" type="TDec_1302" minOccurs="0"/>
                        <xs:choice>
                          <xs:element name="ICMS">
                            <xs:complexType><xs:choice>
                              <xs:element name="ICMS00"><xs:complexType><xs:sequence>
                                <xs:element name="Orig" type="TOrig"/>
                                <xs:element name="CST"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="00|20|90"/></xs:restriction></xs:simpleType></xs:element>
                                <xs:element name="pICMS" type="TDec_0302"/>
                              </xs:sequence></xs:complexType></xs:element>
                              <xs:element name="ICMS40"><xs:complexType><xs:sequence>
                                <xs:element name="Orig" type="TOrig"/>
                                <xs:element name="CST"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="40|41|50|60"/></xs:restriction></xs:simpleType></xs:element>
                              </xs:sequence></xs:complexType></xs:element>
                              <xs:element name="ICMSSN102"><xs:complexType><xs:sequence>
                                <xs:element name="Orig" type="TOrig"/>
                                <xs:element name="CSOSN"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="102|300|400|500"/></xs:restriction></xs:simpleType></xs:element>
                              </xs:sequence></xs:complexType></xs:element>
                              <xs:element name="ICMSSN900"><xs:complexType><xs:sequence>
                                <xs:element name="Orig" type="TOrig"/>
                                <xs:element name="CSOSN"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="900"/></xs:restriction></xs:simpleType></xs:element>
                                <xs:element name="pICMS" type="TDec_0302"/>
                              </xs:sequence></xs:complexType></xs:element>
                            </xs:choice></xs:complexType>
                          </xs:element>
                          <xs:element name="ISSQN">
                            <xs:complexType><xs:sequence>
                              <xs:element name="vDeducISSQN" type="TDec_1302"/>
                              <xs:element name="vAliq" type="TDec_0302"/>
                              <xs:element name="cMunFG" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{7}"/></xs:restriction></xs:simpleType></xs:element>
                              <xs:element name="cListServ" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2}\.[0-9]{2}"/></xs:restriction></xs:simpleType></xs:element>
                              <xs:element name="cServTribMun" minOccurs="0"><xs:simpleType><xs:restriction base="TString"><xs:maxLength value="20"/></xs:restriction></xs:simpleType></xs:element>
                              <xs:element name="cNatOp"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="0[1-8]"/></xs:restriction></xs:simpleType></xs:element>
                              <xs:element name="indIncFisc"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="1|2"/></xs:restriction></xs:simpleType></xs:element>
                            </xs:sequence></xs:complexType>
                          </xs:element>
                        </xs:choice>
@@PIS@@
                        <xs:element name="PISST" minOccurs="0"><xs:complexType><xs:sequence>@@BASE_PIS@@</xs:sequence></xs:complexType></xs:element>
@@COFINS@@
                        <xs:element name="COFINSST" minOccurs="0"><xs:complexType><xs:sequence>@@BASE_COFINS@@</xs:sequence></xs:complexType></xs:element>
                      </xs:sequence></xs:complexType>
                    </xs:element>
                    <xs:element name="infAdProd" minOccurs="0"><xs:simpleType><xs:restriction base="TString"><xs:maxLength value="500"/></xs:restriction></xs:simpleType></xs:element>
                  </xs:sequence>
                  <xs:attribute name="nItem" use="required"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[1-9][0-9]{0,2}"/></xs:restriction></xs:simpleType></xs:attribute>
                </xs:complexType>
              </xs:element>
              <xs:element name="total">
                <xs:complexType><xs:sequence>
                  <xs:element name="DescAcrEntr" minOccurs="0">
                    <xs:complexType><xs:choice>
                      <xs:element name="vDescSubtot" type="TDec_1302"/>
                      <xs:element name="vAcresSubtot" type="TDec_1302"/>
                    </xs:choice></xs:complexType>
                  </xs:element>
                  <xs:element name="vCFeLei12741" type="TDec_1302" minOccurs="0"/>
                </xs:sequence></xs:complexType>
              </xs:element>
              <xs:element name="pgto">
                <xs:complexType><xs:sequence>
                  <xs:element name="MP" maxOccurs="10">
                    <xs:complexType><xs:sequence>
                      <xs:element name="cMP"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2}"/></xs:restriction></xs:simpleType></xs:element>
                      <xs:element name="vMP" type="TDec_1302"/>
                      <xs:element name="cAdmC" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{3}"/></xs:restriction></xs:simpleType></xs:element>
                    </xs:sequence></xs:complexType>
                  </xs:element>
                </xs:sequence></xs:complexType>
              </xs:element>
              <xs:element name="infAdic" minOccurs="0">
                <xs:complexType><xs:sequence>
                  <xs:element name="infCpl" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:minLength value="1"/><xs:maxLength value="5000"/></xs:restriction></xs:simpleType></xs:element>
                </xs:sequence></xs:complexType>
              </xs:element>
            </xs:sequence>
            <xs:attribute name="versaoDadosEnt" use="required"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]\.[0-9]{2}"/></xs:restriction></xs:simpleType></xs:attribute>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)XSD";

// The PIS and COFINS groups differ only in their names; the code builds
// both from this template (@@T@@ = PIS or COFINS).
inline constexpr const char *GrupoContribuicao = R"XSD(
                        <xs:element name="@@T@@">
                          <xs:complexType><xs:choice>
                            <xs:element name="@@T@@Aliq"><xs:complexType><xs:sequence>
                              <xs:element name="CST"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="01|02|05"/></xs:restriction></xs:simpleType></xs:element>
                              <xs:element name="vBC" type="TDec_1302"/><xs:element name="p@@T@@" type="TDec_0104"/>
                            </xs:sequence></xs:complexType></xs:element>
                            <xs:element name="@@T@@Qtde"><xs:complexType><xs:sequence>
                              <xs:element name="CST"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="03"/></xs:restriction></xs:simpleType></xs:element>
                              <xs:element name="qBCProd" type="TDec_1204"/><xs:element name="vAliqProd" type="TDec_1104"/>
                            </xs:sequence></xs:complexType></xs:element>
                            <xs:element name="@@T@@NT"><xs:complexType><xs:sequence>
                              <xs:element name="CST"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="04|06|07|08|09"/></xs:restriction></xs:simpleType></xs:element>
                            </xs:sequence></xs:complexType></xs:element>
                            <xs:element name="@@T@@SN"><xs:complexType><xs:sequence>
                              <xs:element name="CST"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="49"/></xs:restriction></xs:simpleType></xs:element>
                            </xs:sequence></xs:complexType></xs:element>
                            <xs:element name="@@T@@Outr"><xs:complexType><xs:sequence>
                              <xs:element name="CST"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="99"/></xs:restriction></xs:simpleType></xs:element>
                              @@BASE@@
                            </xs:sequence></xs:complexType></xs:element>
                          </xs:choice></xs:complexType>
                        </xs:element>
)XSD";

// Base and rate of a contribution: value base with a fractional rate, or
// quantity base with a rate per unit.
inline constexpr const char *BaseContribuicao = R"XSD(<xs:choice>
  <xs:sequence><xs:element name="vBC" type="TDec_1302"/><xs:element name="p@@T@@" type="TDec_0104"/></xs:sequence>
  <xs:sequence><xs:element name="qBCProd" type="TDec_1204"/><xs:element name="vAliqProd" type="TDec_1104"/></xs:sequence>
</xs:choice>)XSD";

// Template as well, but only @@TIPOS@@ has to be filled in. The groups emit and total must be
// present with no child elements, which TVazio enforces; dest must be present too, though its CNPJ
// or CPF may be left out. Unlike the sale, infCpl may be empty here, and versaoDadosEnt is refused
// because it is not declared on infCFe. The pattern of chCanc means 47 characters, "CFe" plus 44
// digits; CancelarUltimaVenda cuts the same three-letter prefix from its own key argument before
// recording it.
inline constexpr const char *EsquemaCancelamento = R"XSD(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
@@TIPOS@@
  <xs:complexType name="TVazio"><xs:sequence/></xs:complexType>
  <xs:element name="CFeCanc">
    <xs:complexType><xs:sequence>
      <xs:element name="infCFe">
        <xs:complexType>
          <xs:sequence>
            <xs:element name="ide" type="TIde"/>
            <xs:element name="emit" type="TVazio"/>
            <xs:element name="dest">
              <xs:complexType><xs:choice minOccurs="0">
                <xs:element name="CNPJ" type="TCnpj"/>
                <xs:element name="CPF" type="TCpf"/>
              </xs:choice></xs:complexType>
            </xs:element>
            <xs:element name="total" type="TVazio"/>
            <xs:element name="infAdic" minOccurs="0">
              <xs:complexType><xs:sequence>
                <xs:element name="infCpl" minOccurs="0"><xs:simpleType><xs:restriction base="xs:string"><xs:maxLength value="5000"/></xs:restriction></xs:simpleType></xs:element>
              </xs:sequence></xs:complexType>
            </xs:element>
          </xs:sequence>
          <xs:attribute name="chCanc" use="required"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="CFe[0-9]{44}"/></xs:restriction></xs:simpleType></xs:attribute>
        </xs:complexType>
      </xs:element>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>
)XSD";

} // namespace satemulador
