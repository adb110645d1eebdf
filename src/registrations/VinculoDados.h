#pragma once
// Binds the data-aware controls of a registration form (ui/Controles.h) to the
// fields of a client dataset: each control shows its field (`campo`) in the
// current record, and what the user types goes into the field while the
// dataset is being edited or inserted. An empty text or date writes null; a
// text the field cannot hold (letters in a number field) is not taken.
#include "platform/ClientDataSet.h"
#include "ui/Controles.h"

#include <QObject>
#include <QStringList>
#include <vector>

namespace vivez {

class VinculoDados : public QObject {
    Q_OBJECT
public:
    explicit VinculoDados(ClientDataSet* dataSet, QObject* parent = nullptr);
    ~VinculoDados() override;

    void liga(EditDados* edit);
    // A date edit shows an empty date as a blank.
    void liga(DataEditDados* data);
    // Checked stores `marcado`, unchecked `desmarcado`; any other value shows unchecked.
    void liga(CheckDados* check, const QString& marcado, const QString& desmarcado);
    // Item i of the combo stores valores[i]; a value not in the list shows no item.
    void liga(ComboDados* combo, const QStringList& valores);

    // Shows the current record in every control (empty when the dataset is closed).
    void atualiza();

    // Whether a date edit shows the empty date.
    static bool dataVazia(const DataEditDados* data);
    static void limpaData(DataEditDados* data);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Ligacao {
        QWidget* controle;
        QString campo;
        QStringList valores; // check box: checked, unchecked; combo: value of each item
    };
    Field* campoEditavel(const QString& nome) const;
    void grava(const QString& campo, const QVariant& valor);

    ClientDataSet* m_ds;
    int m_observador = 0;
    std::vector<Ligacao> m_ligacoes;
    bool m_mostrando = false;
    bool m_gravando = false;
};

} // namespace vivez
