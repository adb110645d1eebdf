#pragma once
// The SAGRES run ("Gerar Arquivos") without widgets: the checks of the
// choices and of the accounting data, the database writes that prepare the
// month, the entity filter, the generators in catalogue order and the result
// message. Its questions and messages go through the message service; the
// work area gives it the choices on its controls, shows the reports it
// previews and follows its status list.
#include "sagres/ContextoSagres.h"
#include "sagres/ElementosDespesa.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace vivez {

class Conexao;
class ElementosDespesa;
class ListaStatusSagres;
class LogErrosSagres;
class Relatorio;

// "Tipo da Entidade Não Definido!": the entity chosen has no type.
void MensagemTipoEntidade();

// What the user chose on the work area.
struct EscolhasSagres {
    int mes = 0;              // 1 to 12; 0: no month chosen
    QString empresa;          // entity code as typed
    QString pasta;            // output folder as typed (ending with "/")
    QString unidade;          // managing unit
    bool naoExportarIniciais = false;   // chINICIAL
    bool elenco = true;                 // chElenco
    bool somentePrefeitura = false;     // rzChEmpresa
};

class ExecucaoSagres {
public:
    // How a run ended.
    enum class Fim { Parada, Concluida, Cancelada, Falhou };
    // The control a stop points the user to.
    enum class Controle { Nenhum, Mes, Empresa, Caminho, Unidade };

    ExecucaoSagres(Conexao* conexao, ContextoSagres& ctx, ElementosDespesa& elementos,
                   ElementosDespesa& subElementos, LogErrosSagres& log, ListaStatusSagres& status);

    // Shows a report of a check (the work area previews it).
    std::function<void(Relatorio&)> visualiza;
    // Called once the checks passed and the generation starts (the work
    // area disables its buttons and clears its panes).
    std::function<void()> iniciaGeracao;
    // January, after the result: the picture of the cash-account relation.
    std::function<void()> mostraAjudaCaixa;

    Fim executa(const EscolhasSagres& escolhas);

    // After a stop: the control to focus.
    Controle foco() const { return m_foco; }
    // The fiscal year of the client record, read at the run's start.
    QString ANO() const { return m_ano; }
    // The files of the catalogue that have no generator yet (after a run).
    int naoGerados() const { return m_naoGerados; }

    // The result while `naoGerados` files of the catalogue have no generator.
    static QString mensagemParcial(int naoGerados);
    // The result message of a run without validation errors, as the driver
    // prints it ("MSG caption | text", line breaks as \n): the partial one
    // while files have no generator, else success.
    static QString resultadoSemErrosImpresso();

    // Pre-check 7's selection: carried-over commitments (payable at 1
    // January of the fiscal year) whose former budget unit is not one of
    // this year. Also the work area's "Verificar Unidade Orçamentária".
    static QString sqlRestosSemUnidade();
    static QVariantMap parametrosRestosSemUnidade(const QString& ano);

private:
    bool para(Controle c) { m_foco = c; return false; }
    bool verificaEscolhas(const EscolhasSagres& e);
    bool verificaPastaSaida(const QString& pasta);
    bool carregaListas();
    bool verificaRestosUnidade();
    bool verificaCadastros();
    bool verificaRateioSemEmpenho();
    bool verificaTotaisRateio();
    bool verificaTipoEntidade(bool somentePrefeitura);
    bool verificaVariosCheques();
    bool verificaCodigoSagres();
    bool verificaOrdenadores();
    bool verificaRestosExercicio();
    bool verificaLancamentos();
    bool verificaGeradores();
    void preparaMes(const EscolhasSagres& e);
    void reiniciaLogErros();
    Fim geraArquivos();
    void mostra(Relatorio& r) { if (visualiza) visualiza(r); }

    Conexao* m_conexao;
    ContextoSagres& m_ctx;
    ElementosDespesa& m_elementos;
    ElementosDespesa& m_subElementos;
    LogErrosSagres& m_log;
    ListaStatusSagres& m_status;
    // The relationship files' code lists, loaded by the run when present.
    ElementosDespesa m_receitaOrc, m_receitaExt, m_despesaExt;
    Controle m_foco = Controle::Nenhum;
    QString m_ano;
    qlonglong m_empresa = 0;
    int m_naoGerados = 0;
};

} // namespace vivez
