#pragma once
// Excel workbooks (.xlsx) of one sheet, written cell by cell: texts, numbers,
// amounts, whole numbers and dates, each with its own explicit format, bold
// cells and column widths.
//
// Rows and columns count from 1, as the spreadsheet shows them. Rows are
// written from the top down: once a cell of a later row is written, the
// earlier rows are on disk and can no longer change, so a workbook of any
// size needs memory for one row only.
//
// The workbook reaches its path whole or not at all: it is written beside
// the path under a temporary name and renamed over it by salva(). A workbook
// destroyed without salva() leaves nothing behind.
#include "platform/Dinheiro.h"
#include "platform/Excecao.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vivez {

// A workbook that could not be written (the path, the disk, the library).
class ErroPlanilha : public Excecao {
public:
    using Excecao::Excecao;
};

class Planilha {
public:
    // Formats of the cells, as the spreadsheet shows them.
    static inline const QString FormatoValor = QStringLiteral("#,##0.00");
    static inline const QString FormatoData = QStringLiteral("dd/mm/yyyy");
    static inline const QString FormatoInteiro = QStringLiteral("0");

    // A new workbook for `caminho` (written there by salva()). Throws ErroPlanilha.
    explicit Planilha(const QString& caminho);
    ~Planilha();
    Planilha(const Planilha&) = delete;
    Planilha& operator=(const Planilha&) = delete;

    QString caminho() const { return m_caminho; }

    // A text cell (codes, documents and numbers kept as typed, leading zeros
    // included). An empty text leaves the cell empty.
    void texto(int linha, int coluna, const QString& valor, bool negrito = false);
    // An amount: a number cell of the amount rounded to `decimais` (half away
    // from zero), shown with thousands grouping and that many decimals.
    void valor(int linha, int coluna, Dinheiro valor, int decimais = 2);
    // A whole number, shown without decimals.
    void inteiro(int linha, int coluna, qint64 valor);
    // A date cell, shown "dd/mm/yyyy". An invalid date leaves the cell empty.
    void data(int linha, int coluna, const QDate& valor);
    // Width of a column, in the spreadsheet's character units.
    void largura(int coluna, double caracteres);

    // Writes the workbook at its path, replacing a file there. Throws ErroPlanilha.
    void salva();

private:
    lxw_format* formato(const QString& numero, bool negrito);
    void confere(int erro, int linha, int coluna);

    QString m_caminho;
    QString m_temporario;
    lxw_workbook* m_pasta = nullptr;
    lxw_worksheet* m_folha = nullptr;
    QHash<QString, lxw_format*> m_formatos;
    bool m_salva = false;
};

// A path for a workbook that the user saves from the spreadsheet program: a
// new file in the system's temporary folder, named after `nome`.
QString CaminhoPlanilhaTemporaria(const QString& nome);

// Opens a workbook with the desktop's spreadsheet program. False when the
// desktop has no program for it. Tests and the driver replace the opener.
bool AbrePlanilha(const QString& caminho);
void defineAbridorPlanilha(std::function<bool(const QString& caminho)> abridor); // empty: the desktop's

// The path with one ".xlsx" extension: kept when it has it, ".xls" turned
// into ".xlsx", otherwise ".xlsx" added. Empty stays empty.
QString ComExtensaoPlanilha(const QString& caminho);

} // namespace vivez
