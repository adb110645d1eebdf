#pragma once
// Reads back the first sheet of an .xlsx workbook (a zip of XML parts, taken
// out with `unzip -p`): each cell's kind, value, number format and boldness,
// and the column widths. For tests of what the program writes.
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vivez::teste {

struct CelulaXlsx {
    enum Tipo { Vazia, Texto, Numero } tipo = Vazia;
    QString valor;    // the text, or the number as written in the file
    QString formato;  // number format code ("General" when none)
    bool negrito = false;
};

class LeitorXlsx {
public:
    // Reads the workbook; ok() tells whether it could be read.
    explicit LeitorXlsx(const QString& caminho);

    bool ok() const { return m_ok; }
    QString erro() const { return m_erro; }

    // The cell at a row and column counted from 1 (an empty cell when absent).
    CelulaXlsx celula(int linha, int coluna) const;
    // By reference: "A1", "AF12".
    CelulaXlsx celula(const QString& referencia) const;
    // The texts of a row from column 1 to `colunas` (numbers as written).
    QStringList linha(int linha, int colunas) const;
    int ultimaLinha() const { return m_ultimaLinha; }
    // Width of a column (0 when not set).
    double largura(int coluna) const { return m_larguras.value(coluna); }

    // "A", "B", ... "AF" for a column counted from 1.
    static QString letras(int coluna);
    // An Excel date serial ("41306") as "dd/MM/yyyy".
    static QString dataDoSerial(const QString& serial);

private:
    bool m_ok = false;
    QString m_erro;
    QHash<QString, CelulaXlsx> m_celulas;
    QMap<int, double> m_larguras;
    int m_ultimaLinha = 0;
};

} // namespace vivez::teste
