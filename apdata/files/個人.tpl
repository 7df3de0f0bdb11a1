<?xml version="1.0" encoding="UTF-8"?>
<!-- The person header (job 個人台帳, the person table's editors): one cell per field of the
     header statement except the memory column no備考, a caption cell "<field>_L" beside most. -->
<slipLayout version="1" type="record" font="ＭＳ Ｐゴシック,9">
  <cells width="730" height="330">
    <cell name="no個人" kind="2" x="82" y="8" w="90" h="22" tabIndex="0" locked="true" tabStop="false" hAlign="1"/>
    <cell name="bo確認" kind="7" x="312" y="8" w="30" h="22" tabIndex="1"/>
    <cell name="sz個人" x="82" y="32" w="200" h="22" tabIndex="2"/>
    <cell name="sk敬称" x="332" y="32" w="70" h="22" tabIndex="4"/>
    <cell name="sa個人" x="82" y="56" w="200" h="22" tabIndex="3"/>
    <cell name="sz勤務先" x="82" y="80" w="320" h="22" tabIndex="5"/>
    <cell name="sz事業所" x="82" y="104" w="320" h="22" tabIndex="6"/>
    <cell name="sz肩書" x="82" y="128" w="200" h="22" tabIndex="7"/>
    <cell name="sa電話" x="82" y="152" w="130" h="22" tabIndex="8"/>
    <cell name="saFAX" x="262" y="152" w="140" h="22" tabIndex="9"/>
    <cell name="saMAIL" x="82" y="176" w="320" h="22" tabIndex="10"/>
    <cell name="sa郵便" x="82" y="200" w="90" h="22" tabIndex="11"/>
    <cell name="sz住所1" x="82" y="224" w="320" h="22" tabIndex="12"/>
    <cell name="sz住所2" x="82" y="248" w="320" h="22" tabIndex="13"/>
    <cell name="sz住所補足" x="82" y="272" w="320" h="22" tabIndex="14"/>
    <cell name="saMap" x="82" y="296" w="320" h="22" tabIndex="15"/>
    <cell name="sk担当" x="494" y="8" w="70" h="22" tabIndex="16"/>
    <cell name="sz担当" x="566" y="8" w="150" h="22" tabIndex="17"/>
    <cell name="sk区分1" x="494" y="32" w="120" h="22" tabIndex="18"/>
    <cell name="sk区分2" x="494" y="56" w="120" h="22" tabIndex="19"/>
    <cell name="sb継承" x="494" y="80" w="100" h="22" tabIndex="20"/>
    <cell name="sz継承" x="494" y="104" w="222" h="22" tabIndex="21"/>
    <cell name="sz登録補足" x="494" y="128" w="222" h="22" tabIndex="22"/>
    <cell name="saKwd" x="494" y="152" w="222" h="22" tabIndex="23"/>
    <cell name="sz補足" x="494" y="176" w="222" h="22" tabIndex="24"/>
    <cell name="bo中元" kind="7" x="494" y="200" w="55" h="22" tabIndex="25"/>
    <cell name="bo歳暮" kind="7" x="550" y="200" w="55" h="22" tabIndex="26"/>
    <cell name="bo年賀" kind="7" x="606" y="200" w="55" h="22" tabIndex="27"/>
    <cell name="bo暑中" kind="7" x="662" y="200" w="55" h="22" tabIndex="28"/>
    <cell name="bo中元U" kind="7" x="494" y="224" w="55" h="22" tabIndex="29"/>
    <cell name="bo歳暮U" kind="7" x="550" y="224" w="55" h="22" tabIndex="30"/>
    <cell name="bo年賀U" kind="7" x="606" y="224" w="55" h="22" tabIndex="31"/>
    <cell name="bo暑中U" kind="7" x="662" y="224" w="55" h="22" tabIndex="32"/>
    <cell name="bo喪中" kind="7" x="494" y="248" w="55" h="22" tabIndex="33"/>
    <cell name="sa喪中" x="550" y="248" w="166" h="22" tabIndex="34"/>
    <cell name="sz賀状補足" x="494" y="272" w="222" h="22" tabIndex="35"/>
    <cell name="dy更新" kind="5" x="494" y="296" w="150" h="22" tabIndex="36" tabStop="false" locked="true" visible="false"/>
    <cell name="no個人_L" kind="3" x="8" y="8" w="72" h="22" tabIndex="37" value="No" back="0x8000000F"/>
    <cell name="bo確認_L" kind="3" x="250" y="8" w="60" h="22" tabIndex="38" value="要確認" back="0x8000000F"/>
    <cell name="sz個人_L" kind="3" x="8" y="32" w="72" h="22" tabIndex="39" value="お名前" back="0x8000000F"/>
    <cell name="sk敬称_L" kind="3" x="290" y="32" w="40" h="22" tabIndex="40" value="敬称" back="0x8000000F"/>
    <cell name="sa個人_L" kind="3" x="8" y="56" w="72" h="22" tabIndex="41" value="ｶﾅ" back="0x8000000F"/>
    <cell name="sz勤務先_L" kind="3" x="8" y="80" w="72" h="22" tabIndex="42" value="勤務先" back="0x8000000F"/>
    <cell name="sz事業所_L" kind="3" x="8" y="104" w="72" h="22" tabIndex="43" value="事業所" back="0x8000000F"/>
    <cell name="sz肩書_L" kind="3" x="8" y="128" w="72" h="22" tabIndex="44" value="肩書" back="0x8000000F"/>
    <cell name="sa電話_L" kind="3" x="8" y="152" w="72" h="22" tabIndex="45" value="電話" back="0x8000000F"/>
    <cell name="saFAX_L" kind="3" x="220" y="152" w="40" h="22" tabIndex="46" value="Fax" back="0x8000000F"/>
    <cell name="saMAIL_L" kind="3" x="8" y="176" w="72" h="22" tabIndex="47" value="MAIL" back="0x8000000F"/>
    <cell name="sa郵便_L" kind="3" x="8" y="200" w="72" h="22" tabIndex="48" value="郵便番号" back="0x8000000F"/>
    <cell name="sz住所1_L" kind="3" x="8" y="224" w="72" h="22" tabIndex="49" value="住所1" back="0x8000000F"/>
    <cell name="sz住所2_L" kind="3" x="8" y="248" w="72" h="22" tabIndex="50" value="住所2" back="0x8000000F"/>
    <cell name="sz住所補足_L" kind="3" x="8" y="272" w="72" h="22" tabIndex="51" value="住所補足" back="0x8000000F"/>
    <cell name="saMap_L" kind="3" x="8" y="296" w="72" h="22" tabIndex="52" value="地図URL" back="0x8000000F"/>
    <cell name="sk担当_L" kind="3" x="420" y="8" w="72" h="22" tabIndex="53" value="担当" back="0x8000000F"/>
    <cell name="sk区分1_L" kind="3" x="420" y="32" w="72" h="22" tabIndex="54" value="区分1" back="0x8000000F"/>
    <cell name="sk区分2_L" kind="3" x="420" y="56" w="72" h="22" tabIndex="55" value="区分2" back="0x8000000F"/>
    <cell name="sb継承_L" kind="3" x="420" y="80" w="72" h="22" tabIndex="56" value="継承" back="0x8000000F"/>
    <cell name="sz継承_L" kind="3" x="420" y="104" w="72" h="22" tabIndex="57" value="継承補足" back="0x8000000F"/>
    <cell name="sz登録補足_L" kind="3" x="420" y="128" w="72" h="22" tabIndex="58" value="登録補足" back="0x8000000F"/>
    <cell name="saKwd_L" kind="3" x="420" y="152" w="72" h="22" tabIndex="59" value="ｷｰﾜｰﾄﾞ" back="0x8000000F"/>
    <cell name="sz補足_L" kind="3" x="420" y="176" w="72" h="22" tabIndex="60" value="補足" back="0x8000000F"/>
    <cell name="sz賀状補足_L" kind="3" x="420" y="272" w="72" h="22" tabIndex="61" value="賀状補足" back="0x8000000F"/>
    <cell name="見出し出" kind="3" x="420" y="200" w="72" h="22" tabIndex="62" value="進物･賀状 出" back="0x8000000F"/>
    <cell name="見出し受" kind="3" x="420" y="224" w="72" h="22" tabIndex="63" value="受" back="0x8000000F"/>
    <cell name="見出し喪中" kind="3" x="420" y="248" w="72" h="22" tabIndex="64" value="喪中" back="0x8000000F"/>
    <cell name="dEnd" x="716" y="318" w="10" h="10" tabIndex="65"/>
  </cells>
  <printCells height="24">
    <cell name="d発行" kind="5" x="580" y="0" w="150" h="22" hAlign="1" border="0" attr0="yyyy/mm/dd"/>
  </printCells>
</slipLayout>
