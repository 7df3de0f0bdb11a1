<?xml version="1.0" encoding="UTF-8"?>
<!-- The standard row layout: the engine splits item 1 of both bands into the columns of the
     view and adds dEnd itself. -->
<slipLayout version="1" type="rows" standard="true" font="ＭＳ Ｐゴシック,9">
  <titleCells height="20">
    <cell name="t0" kind="3" x="0" y="0" w="24" h="20" back="0x8000000F"/>
    <cell name="t1" kind="3" x="24" y="0" w="600" h="20" back="0x8000000F"/>
  </titleCells>
  <cells height="22">
    <cell name="vKey" x="0" y="0" w="24" h="22" tabIndex="0" tabStop="false" locked="true"/>
    <cell name="c1" x="24" y="0" w="600" h="22" tabIndex="1"/>
  </cells>
  <printCells height="24">
    <cell name="d発行" kind="5" x="474" y="0" w="150" h="22" hAlign="1" border="0" attr0="yyyy/mm/dd"/>
  </printCells>
</slipLayout>
