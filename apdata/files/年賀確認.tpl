<?xml version="1.0" encoding="UTF-8"?>
<!-- The New Year card check list (job 年賀確認): as 届先確認 with the mourning flag and note and the card flag; rows in mourning are coloured by the job. -->
<slipLayout version="1" type="rows" font="ＭＳ Ｐゴシック,9">
  <titleCells width="754" height="60">
    <cell name="t_vKey" kind="3" x="0" y="0" w="24" h="60" back="0x8000000F"/>
    <cell name="t_no個人" kind="3" x="24" y="0" w="70" h="20" value="No" back="0x8000000F"/>
    <cell name="t_sz登録名" kind="3" x="94" y="0" w="330" h="20" value="登録名" back="0x8000000F"/>
    <cell name="t_sz個人" kind="3" x="424" y="0" w="130" h="20" value="お名前" back="0x8000000F"/>
    <cell name="t_sk敬称" kind="3" x="554" y="0" w="40" h="20" value="敬称" back="0x8000000F"/>
    <cell name="t_bo確認" kind="3" x="594" y="0" w="70" h="20" value="確認" back="0x8000000F"/>
    <cell name="t_sk連絡" kind="3" x="664" y="0" w="80" h="20" value="届先区分" back="0x8000000F"/>
    <cell name="t_sa郵便" kind="3" x="24" y="20" w="70" h="20" value="郵便番号" back="0x8000000F"/>
    <cell name="t_sz住所1" kind="3" x="94" y="20" w="230" h="20" value="住所1" back="0x8000000F"/>
    <cell name="t_sz住所2" kind="3" x="324" y="20" w="230" h="20" value="住所2" back="0x8000000F"/>
    <cell name="t_sz住所補足" kind="3" x="554" y="20" w="190" h="20" value="住所補足" back="0x8000000F"/>
    <cell name="t_bo年賀" kind="3" x="24" y="40" w="70" h="20" value="年賀" back="0x8000000F"/>
    <cell name="t_sz勤務先" kind="3" x="94" y="40" w="200" h="20" value="勤務先" back="0x8000000F"/>
    <cell name="t_sz事業所" kind="3" x="294" y="40" w="160" h="20" value="事業所" back="0x8000000F"/>
    <cell name="t_sz肩書" kind="3" x="454" y="40" w="100" h="20" value="肩書" back="0x8000000F"/>
    <cell name="t_bo喪中" kind="3" x="554" y="40" w="60" h="20" value="喪中" back="0x8000000F"/>
    <cell name="t_sa喪中" kind="3" x="614" y="40" w="130" h="20" value="喪中補足" back="0x8000000F"/>
  </titleCells>
  <cells width="754" height="66">
    <cell name="vKey" x="0" y="0" w="24" h="66" tabIndex="0" tabStop="false" locked="true"/>
    <cell name="no個人" kind="2" x="24" y="0" w="70" h="22" tabIndex="1" hAlign="1"/>
    <cell name="sz登録名" x="94" y="0" w="330" h="22" tabIndex="2"/>
    <cell name="sz個人" x="424" y="0" w="130" h="22" tabIndex="3"/>
    <cell name="sk敬称" x="554" y="0" w="40" h="22" tabIndex="4"/>
    <cell name="bo確認" kind="7" x="594" y="0" w="70" h="22" tabIndex="5"/>
    <cell name="sk連絡" x="664" y="0" w="80" h="22" tabIndex="6"/>
    <cell name="sa郵便" x="24" y="22" w="70" h="22" tabIndex="7"/>
    <cell name="sz住所1" x="94" y="22" w="230" h="22" tabIndex="8"/>
    <cell name="sz住所2" x="324" y="22" w="230" h="22" tabIndex="9"/>
    <cell name="sz住所補足" x="554" y="22" w="190" h="22" tabIndex="10"/>
    <cell name="bo年賀" kind="7" x="24" y="44" w="70" h="22" tabIndex="11"/>
    <cell name="sz勤務先" x="94" y="44" w="200" h="22" tabIndex="12"/>
    <cell name="sz事業所" x="294" y="44" w="160" h="22" tabIndex="13"/>
    <cell name="sz肩書" x="454" y="44" w="100" h="22" tabIndex="14"/>
    <cell name="bo喪中" kind="7" x="554" y="44" w="60" h="22" tabIndex="15"/>
    <cell name="sa喪中" x="614" y="44" w="130" h="22" tabIndex="16"/>
    <cell name="dEnd" x="744" y="0" w="10" h="66" tabIndex="17"/>
  </cells>
  <printCells height="24">
    <cell name="d発行" kind="5" x="604" y="0" w="150" h="22" hAlign="1" border="0" attr0="yyyy/mm/dd"/>
  </printCells>
</slipLayout>
