<?xml version="1.0" encoding="UTF-8"?>
<slipLayout version="1" type="record">
  <cells>
    <cell name="sz個人" x="0" y="0" w="100" h="22"/>
  </cells>
</slipLayout>
