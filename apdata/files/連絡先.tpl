<?xml version="1.0" encoding="UTF-8"?>
<!-- The person's further addresses (the contact sheet of 個人台帳): two lines per contact; no連絡先 is a memory column and gs並順 the row order, so neither has a cell. dy更新 is kept hidden. -->
<slipLayout version="1" type="rows" font="ＭＳ Ｐゴシック,9">
  <titleCells width="730" height="40">
    <cell name="t_vKey" kind="3" x="0" y="0" w="24" h="40" back="0x8000000F"/>
    <cell name="t_sk連絡" kind="3" x="24" y="0" w="80" h="20" value="連絡区分" back="0x8000000F"/>
    <cell name="t_sz勤務先" kind="3" x="104" y="0" w="180" h="20" value="勤務先" back="0x8000000F"/>
    <cell name="t_sz事業所" kind="3" x="284" y="0" w="140" h="20" value="事業所" back="0x8000000F"/>
    <cell name="t_sz肩書" kind="3" x="424" y="0" w="110" h="20" value="肩書" back="0x8000000F"/>
    <cell name="t_sa電話" kind="3" x="534" y="0" w="110" h="20" value="電話" back="0x8000000F"/>
    <cell name="t_bo届先G" kind="3" x="644" y="0" w="76" h="20" value="進物届先" back="0x8000000F"/>
    <cell name="t_sa郵便" kind="3" x="24" y="20" w="80" h="20" value="郵便番号" back="0x8000000F"/>
    <cell name="t_sz住所1" kind="3" x="104" y="20" w="300" h="20" value="住所1" back="0x8000000F"/>
    <cell name="t_sz住所2" kind="3" x="404" y="20" w="240" h="20" value="住所2" back="0x8000000F"/>
    <cell name="t_bo届先L" kind="3" x="644" y="20" w="76" h="20" value="賀状届先" back="0x8000000F"/>
  </titleCells>
  <cells width="730" height="44">
    <cell name="vKey" x="0" y="0" w="24" h="44" tabIndex="0" tabStop="false" locked="true"/>
    <cell name="sk連絡" x="24" y="0" w="80" h="22" tabIndex="1"/>
    <cell name="sz勤務先" x="104" y="0" w="180" h="22" tabIndex="2"/>
    <cell name="sz事業所" x="284" y="0" w="140" h="22" tabIndex="3"/>
    <cell name="sz肩書" x="424" y="0" w="110" h="22" tabIndex="4"/>
    <cell name="sa電話" x="534" y="0" w="110" h="22" tabIndex="5"/>
    <cell name="bo届先G" kind="7" x="644" y="0" w="76" h="22" tabIndex="6"/>
    <cell name="sa郵便" x="24" y="22" w="80" h="22" tabIndex="7"/>
    <cell name="sz住所1" x="104" y="22" w="300" h="22" tabIndex="8"/>
    <cell name="sz住所2" x="404" y="22" w="240" h="22" tabIndex="9"/>
    <cell name="bo届先L" kind="7" x="644" y="22" w="76" h="22" tabIndex="10"/>
    <cell name="dy更新" kind="5" x="0" y="0" w="0" h="0" tabIndex="11" tabStop="false" locked="true" visible="false"/>
    <cell name="dEnd" x="720" y="0" w="10" h="44" tabIndex="12"/>
  </cells>
  <printCells height="24">
    <cell name="d発行" kind="5" x="580" y="0" w="150" h="22" hAlign="1" border="0" attr0="yyyy/mm/dd"/>
  </printCells>
</slipLayout>
