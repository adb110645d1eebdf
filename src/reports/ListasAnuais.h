#pragma once
// The annual revenue and expense lists of the regional menu, one form that
// the two differ from by one struct: their caption, the flag panel and its
// grid, and the workbook they write. Both keep the retention flags of the
// revenue allocations, each click written at once.
#include "reports/FormAnexoAnual.h"
#include "ui/SaidasCampos.h"

#include <QStringList>

class QTableView;

namespace vivez {

class DataSetModel;

struct DefListaAnual {
    QString nomeForm;
    QString caption;
    QString titulo;
    QString captionFlags;     // the flag panel's caption band
    bool flagsVisiveis;       // the revenue list keeps its flag panel hidden
    bool despesa;             // the expense list: four flags and the expense workbook
    QString tituloPrev;       // title of the PREV column
};

class TFormListaAnual : public TFormAnexoAnual {
    Q_OBJECT
public:
    TFormListaAnual(const Sessao& sessao, const DefListaAnual& def, QWidget* parent);
    ~TFormListaAnual() override;

    FlagsRetencao flags;
    QWidget* Panel6 = nullptr;       // the flag panel
    QTableView* DBGrid1 = nullptr;   // the flag grid

    // A click on a cell of the flag grid (row and column of the grid).
    void DBGrid1CellClick(int linha, int coluna);
    // Leaving EvFim: a start after the end is told.
    void EvFimExit();

protected:
    std::unique_ptr<PlanilhaAnual> CriaPlanilha() override;
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DefListaAnual m_def;
    DataSetModel* m_modelo = nullptr;
    SaidasCampos m_saidas{this};
};

class TFRMANEXO_ANUAIS_II : public TFormListaAnual {
    Q_OBJECT
public:
    explicit TFRMANEXO_ANUAIS_II(const Sessao& sessao, QWidget* parent = nullptr);
};

class TFRMANEXO_ANUAIS_III : public TFormListaAnual {
    Q_OBJECT
public:
    explicit TFRMANEXO_ANUAIS_III(const Sessao& sessao, QWidget* parent = nullptr);
};

// Opens the annual workbook of an item of the regional menu (4 "ANUAIS",
// 5 "ANUAIS II", 6 "ANUAIS III") for the whole fiscal year (Tag 99), modally,
// and frees it when it closes. False for any other item.
bool AbreAnexoAnual(const Sessao& sessao, int item, QWidget* dono);

} // namespace vivez
