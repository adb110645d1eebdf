#pragma once
// The 43 SAGRES files of a monthly sending, in the order they are written.
#include <QList>
#include <QString>

namespace vivez {

struct ItemCatalogoSagres {
    int numero;           // call order, 1 to 43
    QString arquivo;      // file name, appended to the run's prefix
    QString titulo;       // status title shown while the file is written
    int tamanhoRegistro;  // characters of one record, without the line break
    bool quebraLinha;     // CR LF after each record (file 1 has none)
};

// Every file, in call order.
const QList<ItemCatalogoSagres>& CatalogoSagres();
// The file of number `numero` (1 to 43).
const ItemCatalogoSagres& ItemCatalogo(int numero);

constexpr int TotalArquivosSagres = 43;

} // namespace vivez
