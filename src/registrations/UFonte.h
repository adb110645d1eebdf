#pragma once
// The relationship of the local sources of funds (FONCODIGO) with the court's
// source-of-funds codes: the "Código do TCE" column is typed or picked with F2.
#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QDialog>
#include <functional>

class QTableView;

namespace vivez {

class DataSetModel;
class TFLFonte;

class TFFonte : public QDialog {
    Q_OBJECT
public:
    explicit TFFonte(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFFonte() override;

    DataSetProvider dspFonte;
    ClientDataSet cdsFonte;   // FONCODIGO, written back by its changed columns

    // Runs each picker F2 opens, before it is shown (tests answer it here).
    std::function<void(TFLFonte&)> AoAbrirSeletor;

    void LocalizaFonte();   // F2 in the grid
    // "&OK": saves the pending changes; true after a commit.
    bool btnOKClick();
    // "&Voltar", Esc and the title bar's close: closes the form, asking first
    // when changes are not saved.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao m_sessao;
    void FormShow();

    QTableView* DBGrid1 = nullptr;
    DataSetModel* m_modelo = nullptr;
};

} // namespace vivez
