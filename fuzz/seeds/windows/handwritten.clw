! Order entry window, kept up by hand
OrderEntry   procedure(long pOrder)   ! the caller passes the order number

win window('Order ' & |   ! the title is cut in two
      'entry'),at(,,220,96),font('Courier New',10),gray
      prompt('&Order:'),at(8,8) ; entry(@n8),at(48,8,40,10),use(ord:Number),readonly
      prompt('&Customer:'),at(8,24); entry(@s20),at(48,24,88,10),use(ord:Customer),req
      check('&Rush'),at(148,24),use(ord:Rush)
      option('Paid'),at(8,40,204,28),use(ord:Paid)
        radio('Cash'),at(16,52) ; radio('Card'),at(72,52)
      .
      list,at(8,72,130,18),use(?lines),from(ord:Lines),format('30L~Qty~@n4@' & |
        '60L~Item~@s20@')
      button('&Save'),at(148,76,30,14),use(?save) ; button('&Quit'),at(182,76,30,14),use(?quit)
    .

  code
  open(win) ; accept ; end
